#pragma once

#include <string>
#include <vector>

namespace eng {

class UiSystem;

// What a player would see wrong on the screen as last laid out, one line per
// fault naming the objects (empty when nothing is):
// - a button's caption wider or taller than the plate it draws on;
// - a widget that reaches past the screen's edge, or that its view cuts;
// - a widget in the safe-area insets (a background or cover stretched over
//   them is fine, a text on it is not);
// - two buttons over one another, texts over one another, a text that runs
//   over the edge of a button it does not belong to, or one that a panel or
//   picture drawn after it covers in part;
// - a button a finger cannot reach because something lies over its middle.
// Only what is in play is checked: a panel that covers the whole screen (a
// pause or result panel, a full screen of the menu) puts everything drawn
// before it out of play. Texts are measured as drawn (their lines, not their
// rectangles), with the UI's fonts, so a headless run checks what a window
// would show.
std::vector<std::string> CheckLayout(UiSystem& ui);

}  // namespace eng

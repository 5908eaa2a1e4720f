#pragma once

#include "engine/input/screen.h"

namespace eng {

class Settings;

// "ui.safeArea": pixels to keep clear on each side of the screen, on top of
// what the platform reports. A negative or non-finite side counts as 0, with
// a warning.
SafeInsets SafeInsetsFrom(const Settings& settings);

}  // namespace eng

#pragma once

#include <string>

// A tuning slider as the store holds it, held to the tuning screen's range
// 0..1: the store may carry anything (a hand edit, another build), and a slider
// far outside its range builds a wheel the physics cannot step. A value out of
// range is clamped and a non-number gives `def`, each with one warning; the key
// keeps what it holds until the player saves again.
float StoredTuningSlider(const std::string& key, float def);

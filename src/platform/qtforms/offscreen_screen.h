#pragma once
// A screen of a given size for windows drawn without a display: the tools and the tests that
// render the windows as a clerk's screen of that size shows them.
#include <string>

namespace corvane {

// Before the QApplication is made: the offscreen platform with one screen of width x height
// pixels at 96 dots an inch (its description is written to a file in the temporary folder).
// false when the file cannot be written.
bool UseOffscreenScreen(int width, int height);

// "1024x768" into width and height; false when the text is not two whole numbers of pixels
// from 320 to 10000 joined by an "x".
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace corvane

#pragma once
// A screen of a given size for windows drawn without a display: the tools and the tests that
// render the windows as a clerk's screen of that size shows them.
#include <string>

namespace corvane {

// Before the QApplication is made: the offscreen platform with one screen of width x height
// pixels at 96 dots an inch, through QT_QPA_PLATFORM. Its description is a file in memory that
// no folder holds, so nothing is made in the temporary folder and no other user's file there can
// stand in its place. false when it cannot be made.
bool UseOffscreenScreen(int width, int height);

// Once the QApplication is made (Qt read the description as it was made): the description let go,
// and QT_QPA_PLATFORM as it was before, so that a program started from this one is not sent to a
// description it cannot open. Nothing where no description waits. A program that ends before
// leaves nothing behind either: the system frees the description with the program.
void DropScreenDescription();

// "1024x768" into width and height; false when the text is not two whole numbers of pixels
// from 320 to 10000 joined by an "x".
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace corvane

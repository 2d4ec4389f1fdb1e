#pragma once
// Where a pick list hands its choice back on the screen that opened it. A pick list writes into
// fixed controls of one asking screen; the copies of a list in the programs differ only in
// these controls.
#include "platform/forms/controls.h"

namespace corvane {

struct PickTarget {
    // Gets the chosen key. Exit, and a choice that gives no usable key, empty it and give it
    // the focus, so that the clerk types the key or presses the button again.
    TextBox* field = nullptr;
    // Gets the chosen name; nullptr when the asking screen shows none.
    Label* name_label = nullptr;
    // Gets the focus after a good choice: the asking screen checks the field when the focus
    // enters the one after it.
    Control* next_focus = nullptr;
};

}  // namespace corvane

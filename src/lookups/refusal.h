#pragma once
// The refusal every screen shows for input it cannot take: the message in the refusal style,
// every file closed, and (for a field) the focus back on the field, which is emptied.
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"

namespace corvane {

void RefuseWith(const std::string& prompt, const std::string& title);
void RefuseField(TextBox& field, const std::string& prompt, const std::string& title);

// Before a screen reads files of the data folder (`names`) whose figures it shows or a save relies
// on: the work of a program stopped in the middle of writing them is undone first, the clerk told
// (LookBeforeReading). Where that work cannot be undone now, the clerk is told that it waits, in
// place of anything read (refused at `field` where one is given): false, and nothing is to be
// read or shown.
bool ReadableNow(const std::string& folder, const std::vector<std::string>& names, TextBox* field = nullptr);
// The same around `read`, with a look after it too (LookedRead): false, and what it read is not to
// be shown or used.
bool ReadLooked(const std::string& folder, const std::vector<std::string>& names, const std::function<void()>& read,
                TextBox* field = nullptr);

}  // namespace corvane

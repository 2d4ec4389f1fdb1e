#pragma once
// The refusal every screen shows for input it cannot take: the message in the refusal style,
// every file closed, and (for a field) the focus back on the field, which is emptied.
#include <string>

#include "platform/forms/controls.h"

namespace corvane {

void RefuseWith(const std::string& prompt, const std::string& title);
void RefuseField(TextBox& field, const std::string& prompt, const std::string& title);

}  // namespace corvane

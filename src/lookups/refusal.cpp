#include "lookups/refusal.h"

#include "platform/files/record_file.h"
#include "platform/runtime/msgbox.h"

namespace corvane {

void RefuseWith(const std::string& prompt, const std::string& title) {
    MsgBox(prompt, mb::Refusal, title);
    CloseAllFiles();
}

void RefuseField(TextBox& field, const std::string& prompt, const std::string& title) {
    RefuseWith(prompt, title);
    field.SetFocus();
    field.SetText("");
}

}  // namespace corvane

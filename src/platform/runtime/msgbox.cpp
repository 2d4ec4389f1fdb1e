#include "platform/runtime/msgbox.h"

#include <stdexcept>

namespace corvane {
namespace {

class FirstButtonBoxes : public MessageBoxes {
public:
    int Show(const std::string&, int style, const std::string&) override {
        switch (style & 7) {
            case mb::OKOnly:
            case mb::OKCancel: return mb::OK;
            case mb::AbortRetryIgnore: return mb::Abort;
            case mb::YesNoCancel:
            case mb::YesNo: return mb::Yes;
            default: return mb::Retry;
        }
    }
};

FirstButtonBoxes g_default_boxes;
MessageBoxes* g_boxes = nullptr;
std::string g_program_name = "Corvane";

}  // namespace

void SetMessageBoxes(MessageBoxes* boxes) { g_boxes = boxes; }
MessageBoxes& CurrentMessageBoxes() { return g_boxes ? *g_boxes : g_default_boxes; }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    return CurrentMessageBoxes().Show(prompt, style, title);
}

void SetProgramName(const std::string& name) { g_program_name = name; }
const std::string& ProgramName() { return g_program_name; }

int RecordingMessageBoxes::Show(const std::string& prompt, int style, const std::string& title) {
    if (answers_.empty()) {
        throw std::logic_error("unexpected message box: \"" + prompt + "\" (title \"" + title + "\")");
    }
    int answer = answers_.front();
    answers_.pop_front();
    shown_.push_back({prompt, style, title, answer});
    return answer;
}

}  // namespace corvane

#include "platform/runtime/msgbox.h"

#include <stdexcept>

namespace corvane {
namespace {

class DefaultButtonBoxes : public MessageBoxes {
public:
    int Show(const std::string&, int style, const std::string&) override { return DefaultAnswer(style); }
};

DefaultButtonBoxes g_default_boxes;
MessageBoxes* g_boxes = nullptr;
std::string g_program_name = "Corvane";

}  // namespace

int DefaultAnswer(int style) {
    // The buttons of each style in the order the box shows them; 0 where it has no such button.
    static const int kButtons[][3] = {
        {mb::OK, 0, 0},        {mb::OK, mb::Cancel, 0},       {mb::Abort, mb::Retry, mb::Ignore},
        {mb::Yes, mb::No, mb::Cancel}, {mb::Yes, mb::No, 0}, {mb::Retry, mb::Cancel, 0},
    };
    const int buttons = style & 7;
    if (buttons >= 6) return mb::OK;  // no style of ours: a box of OK alone
    // 0, 256, 512 or 768: the first to the fourth button; one the box has not is the first.
    const int which = (style >> 8) & 3;
    return which < 3 && kButtons[buttons][which] != 0 ? kButtons[buttons][which] : kButtons[buttons][0];
}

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

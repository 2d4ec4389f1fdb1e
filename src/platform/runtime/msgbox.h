#pragma once
// Message boxes with the original numeric styles and answers. Screens and traps call MsgBox;
// which implementation answers (the headless recorder of the tests, the Qt backend for people)
// is installed once per process with SetMessageBoxes.
#include <deque>
#include <string>
#include <vector>

namespace corvane {

namespace mb {
// Buttons (low bits of the style).
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
// Icons.
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
// Default button.
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
// The style of every refusal of typed input or of a save: critical icon, second button the
// default (272).
inline constexpr int Refusal = Critical | DefaultButton2;
// Answers.
inline constexpr int OK = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace mb

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows the box and returns the answer. An empty title means the program's name.
    virtual int Show(const std::string& prompt, int style, const std::string& title) = 0;
};

// The answer of the style's default button, the one Enter presses: its first button, or the
// second or third one that the style makes the default (256, 512) where the box has that many.
int DefaultAnswer(int style);

// Installs the implementation (not owned); nullptr restores the default, which records nothing
// and answers every box with its default button. So a question whose safe answer is No (a
// Yes/No box of style 256) is answered No where no boxes were installed (a tool, a test): a
// caller that wants Yes says so itself.
void SetMessageBoxes(MessageBoxes* boxes);
MessageBoxes& CurrentMessageBoxes();

int MsgBox(const std::string& prompt, int style = 0, const std::string& title = "");

// The program's name, shown as the title of a box whose title is empty.
void SetProgramName(const std::string& name);
const std::string& ProgramName();

// A message box as it was shown, for logs and tests.
struct ShownBox {
    std::string prompt;
    int style = 0;
    std::string title;
    int answer = 0;
};

// Answers boxes from a queue of scripted answers and records every box. A box with no
// scripted answer left is a test failure: it throws std::logic_error naming the prompt.
class RecordingMessageBoxes : public MessageBoxes {
public:
    void Answer(int answer) { answers_.push_back(answer); }
    int Show(const std::string& prompt, int style, const std::string& title) override;
    const std::vector<ShownBox>& shown() const { return shown_; }
    size_t pending_answers() const { return answers_.size(); }
    void Clear() { shown_.clear(); answers_.clear(); }

private:
    std::deque<int> answers_;
    std::vector<ShownBox> shown_;
};

// Installs a RecordingMessageBoxes for the lifetime of the guard.
class ScopedRecordingMessageBoxes : public RecordingMessageBoxes {
public:
    ScopedRecordingMessageBoxes() { SetMessageBoxes(this); }
    ~ScopedRecordingMessageBoxes() override { SetMessageBoxes(nullptr); }
};

}  // namespace corvane

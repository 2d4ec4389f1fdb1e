#include "lookups/refusal.h"

#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/taken_together.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

std::vector<std::string> Paths(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    paths.reserve(names.size());
    for (const std::string& name : names) paths.push_back(folder + name);
    return paths;
}

bool Told(const ReadLook& look, TextBox* field) {
    if (!look.waits()) return true;
    if (field && look.folder_missing) {
        // What the clerk typed stays, to ask again once the data folder is back.
        RefuseWith(look.text, look.title);
        field->SetFocus();
    } else if (field) {
        RefuseField(*field, look.text, look.title);
    } else {
        RefuseWith(look.text, look.title);
    }
    return false;
}

}  // namespace

void RefuseWith(const std::string& prompt, const std::string& title) {
    MsgBox(prompt, mb::Refusal, title);
    CloseAllFiles();
}

void RefuseField(TextBox& field, const std::string& prompt, const std::string& title) {
    RefuseWith(prompt, title);
    field.SetFocus();
    field.SetText("");
}

bool ReadLooked(const std::string& folder, const std::vector<std::string>& names, const std::function<void()>& read,
                TextBox* field) {
    // The files the read keeps open together are taken whole, or let go of while another program
    // holds one of them, so that the read never waits for one while it keeps another.
    return Told(LookedRead(Paths(folder, names), folder, [&] { TakeTogether(read); }), field);
}

}  // namespace corvane

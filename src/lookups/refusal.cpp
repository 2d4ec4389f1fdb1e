#include "lookups/refusal.h"

#include <cstdint>
#include <tuple>

#include "platform/forms/application.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/started_folder.h"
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

// The last refusal of a read told, and the press it was told in.
struct LastTold {
    uint64_t press = 0;
    std::string title, text;
};
LastTold& Last() {
    static LastTold last;
    return last;
}

bool Told(const ReadLook& look, TextBox* field) {
    if (!look.waits()) return true;
    // Told once a press: the checks a refusal's focus sets off meet what refused the first.
    const uint64_t press = Application::Current().Press();
    LastTold& last = Last();
    if (press != 0 && last.press == press && last.title == look.title && last.text == look.text) {
        CloseAllFiles();
    } else {
        last = {press, look.title, look.text};
        RefuseWith(look.text, look.title);
    }
    if (field) {
        field->SetFocus();
        // What the clerk typed stays, to ask again once the data folder is back.
        if (!look.folder_missing) field->SetText("");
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

bool ReadLookedAfterSave(const std::string& folder, const std::vector<std::string>& names,
                         const std::function<void()>& read, TextBox& field, const std::string& saved,
                         const std::string& again) {
    ReadLook look = LookedRead(Paths(folder, names), folder, [&] { TakeTogether(read); });
    if (look.folder_missing)
        std::tie(look.title, look.text) = DataFolderMissingAfterSave(*look.folder_missing, saved, again);
    return Told(look, &field);
}

}  // namespace corvane

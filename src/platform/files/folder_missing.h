#pragma once
// A folder the programs read and write that is not there where it is looked for: the ledger
// folder LEDGRPOS.DAT names (ledger_folder.h), or the data folder a program was started in
// (started_folder.h). Run-time error 76 (Path not found), whose description names the folder; a
// save that meets it writes nothing and keeps its screen, so that the same press saves once the
// folder is back.
#include <string>

#include "platform/runtime/runtime_error.h"

namespace corvane {

class FolderMissing : public RuntimeError {
public:
    // `account`: what the clerk is told of the folder (it names it); `todo`: what the clerk is to
    // do to have it back; `title`: the title of the box that tells it. `again_here`: once that is
    // done, the same press in the same program works (false: the program is to be started again).
    FolderMissing(std::string folder, std::string account, std::string todo, std::string title,
                  bool again_here = true);
    const std::string& folder() const noexcept { return folder_; }
    const std::string& account() const noexcept { return account_; }
    const std::string& todo() const noexcept { return todo_; }
    const std::string& title() const noexcept { return title_; }
    bool again_here() const noexcept { return again_here_; }
    // The account as the clerk's box begins it: "Err...." and the account with its first letter
    // in capitals.
    std::string Told() const;
    // What the clerk is to do, ending the box: the todo, then the press again (`again`: "save
    // again", "try again") where that can work in this program; the todo alone where it cannot.
    std::string WhatToDo(const std::string& again) const;

private:
    std::string folder_, account_, todo_, title_;
    bool again_here_ = true;
};

// A press refused because a folder it reads or writes in is not there, the clerk told already, in
// a box of its own, which folder and what to do, and nothing written: a unit's holds or its commit
// (common/records/unit_of_work.h) found the ledger folder LEDGRPOS.DAT names ("LEDGER FOLDER NOT
// FOUND") or the data folder the program was started in ("DATA FOLDER NOT FOUND",
// started_folder.h) not at its path. A save that catches it keeps its screen as it was, so that the
// clerk has the folder put back or mounted and presses again; an error trap that meets it leaves the
// procedure with no box of its own, and the program goes on.
class FolderRefusal : public FolderMissing {
public:
    explicit FolderRefusal(const FolderMissing& missing) : FolderMissing(missing) {}
};

}  // namespace corvane

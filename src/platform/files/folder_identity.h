#pragma once
// A folder's lasting identity: random bytes in a small file of the folder's own (CORVANE.FID),
// made the first time a unit of work links a journal of the folder with a journal of another
// folder, and kept (and copied) with the folder. A journal that names a journal of another
// folder gives that folder's identity with it (journal_layout.h): a folder found at the path it
// names without that identity is not the folder the unit wrote in (another workstation's folder
// of the same name, an empty mount point of a share that is not mounted), and the journal is
// not looked for there.
#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/runtime_error.h"

namespace corvane {

using FolderIdentity = std::array<uint64_t, 2>;

// The identity file's name in its folder.
inline constexpr char kFolderIdentityName[] = "CORVANE.FID";

// What a folder's identity file holds, as read.
struct FolderIdentityRead {
    enum class Kind {
        Has,         // `identity`
        None,        // no identity file
        Unreadable,  // one this user cannot read (`error`: errno), or a file in its name that is
                     // none (a link, a folder, bytes of another kind: `error` 0)
    };
    Kind kind = Kind::None;
    FolderIdentity identity{};
    int error = 0;
};

// The identity of the folder open at dir, its file opened without following a link.
FolderIdentityRead ReadFolderIdentity(int dir);

// The run-time error of an identity file that cannot be read, put right or made: it names the
// file, what is wrong with it (`why`), and what the clerk is to do (`todo`: by default, to have it
// looked at).
class FolderIdentityError : public RuntimeError {
public:
    FolderIdentityError(int number, const std::string& path, const std::string& why,
                        std::string todo = "Have it looked at, then save again");
    const std::string& path() const noexcept { return path_; }
    const std::string& why() const noexcept { return why_; }
    const std::string& todo() const noexcept { return todo_; }

private:
    std::string path_, why_, todo_;
};

// The identity of the folder (as the system names it, ending in "/"), or none (all zero) when it
// has none or one that cannot be read. With `make`, made when it has none, and put right when a
// file in its name is none (a link, a FIFO, a folder, a file cut short or of other bytes, one this
// user may not read: removed first): written whole under a temporary name, synced, then given its
// name (never over another's), and the folder synced, so that no journal ever names an identity
// its folder may lose; a program that finds another's made meanwhile takes that one, the folder
// synced too. No identity is all zero. With `make`, raises the run-time error of a failure as a
// FolderIdentityError.
FolderIdentity FolderIdentityOf(const std::string& folder, bool make);

}  // namespace corvane

/*
 * Finds the folders a journal link names: the path resolved from the naming journal's folder,
 * then, for mark 05, the link's absolute path. Each path found is opened, kept once by device and
 * inode, and judged against the identity the link gives. LinkedFolders then sorts what was found
 * (Same, Lost) and words a message from the first folder with NotTheOne. A folder of Match::Other
 * lands in neither list.
 */
#include "platform/files/journal_files/linked_folders.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/folder_identity.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"

namespace corvane {

std::vector<const LinkedFolder*> LinkedFolders::Same() const {
    std::vector<const LinkedFolder*> out;
    for (const LinkedFolder& f : at)
        if (f.match == LinkedFolder::Match::Same) out.push_back(&f);
    return out;
}

std::vector<const LinkedFolder*> LinkedFolders::Lost() const {
    std::vector<const LinkedFolder*> out;
    for (const LinkedFolder& f : at)
        if (f.match == LinkedFolder::Match::None || f.match == LinkedFolder::Match::Unreadable ||
            f.match == LinkedFolder::Match::Ungiven)
            out.push_back(&f);
    return out;
}

std::string LinkedFolders::NotTheOne(const std::string& what, const std::string& role,
                                     const std::string& is_not) const {
    // No path opened: the message names the folder as the link names it.
    if (at.empty()) return what + " " + named + " " + role + " cannot be found";
    // Only the first folder found is explained, in the order the paths were tried.
    const LinkedFolder& f = at.front();
    std::string cause;
    switch (f.match) {
        case LinkedFolder::Match::None: cause = std::string("it has no identity file ") + kFolderIdentityName; break;
        case LinkedFolder::Match::Unreadable:
            cause = std::string("its identity file ") + kFolderIdentityName +
                    (f.error != 0 ? " cannot be read (" + std::string(std::strerror(f.error)) + ")"
                                  : " is not one these programs keep");
            break;
        case LinkedFolder::Match::Other:
            cause = std::string("its identity file ") + kFolderIdentityName + " is another folder's";
            break;
        case LinkedFolder::Match::Ungiven:
            cause = "the journal gives no identity to know it by";
            break;
        // Same gives no cause: the message ends at `is_not`.
        case LinkedFolder::Match::Same: break;
    }
    return what + " " + ShownJournalText(f.path, 200) + " " + role + " " + is_not + (cause.empty() ? "" : ": " + cause);
}

LinkedFolders FindLinkedFolders(const std::string& from, const JournalLink& link, int mark, bool data) {
    LinkedFolders out;
    const std::string given = ResolveJournalLinkFolder(from, link.folder);
    // Where no folder is found there, it is named by its absolute path (a relative link's is
    // the same folder, written from the naming journal's).
    std::string named = mark >= 5 && !link.absolute.empty() ? link.absolute : given.empty() ? link.folder : given;
    // The resolved path first, then the absolute one; an empty path (a link text refused, or a
    // mark before 05) is skipped.
    for (std::string path : {given, mark >= 5 ? link.absolute : std::string()}) {
        if (path.empty()) continue;
        auto fd = std::make_shared<Descriptor>(OpenFolderAt(path));
        struct stat st;
        // A path that cannot be opened or looked at is passed over, counting as no folder there.
        if (fd->get() < 0 || ::fstat(fd->get(), &st) != 0) continue;
        // Named as the system names it (a relative link's "../" resolved), for the messages.
        path = FolderNameOf(fd->get(), path);
        // The first folder found names the link in the messages, in place of the text it gives.
        if (out.at.empty()) named = path;
        const bool seen = std::any_of(out.at.begin(), out.at.end(), [&](const LinkedFolder& f) {
            return f.st.st_dev == st.st_dev && f.st.st_ino == st.st_ino;
        });
        // The relative and absolute paths often reach one folder: it is kept once, under the path
        // tried first.
        if (seen) continue;
        LinkedFolder found{path, std::move(fd), st};
        // A link written before its folder had an identity (a note of created files) gives none,
        // as do the links of mark 04.
        if (mark >= 5 && link.folder_identity == FolderIdentity{} && data) found.match = LinkedFolder::Match::Ungiven;
        // A link that gives an identity is judged by the folder's identity file; otherwise the
        // match stays as set above, Same where no data is written or the mark is before 05.
        if (mark >= 5 && link.folder_identity != FolderIdentity{}) {
            const FolderIdentityRead id = ReadFolderIdentity(found.fd->get());
            found.error = id.error;
            found.match = id.kind == FolderIdentityRead::Kind::None         ? LinkedFolder::Match::None
                          : id.kind == FolderIdentityRead::Kind::Unreadable ? LinkedFolder::Match::Unreadable
                          : id.identity == link.folder_identity             ? LinkedFolder::Match::Same
                                                                            : LinkedFolder::Match::Other;
        }
        out.at.push_back(std::move(found));
    }
    // Cut to 200 shown characters.
    out.named = ShownJournalText(named, 200);
    return out;
}

}  // namespace corvane

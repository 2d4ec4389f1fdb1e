#include "platform/files/journal_files/folder_identity_rules.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/folder_identity.h"
#include "platform/files/folder_paths.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/journal_read.h"
#include "platform/files/journal_files/linked_folders.h"
#include "platform/files/journal_files/own_journals.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Whether the part a link of the unit's journal `c` names may name the identity of the folder the
// unit's journal lies in: it holds the unit and gives that folder an identity, or it cannot be
// looked at.
bool OtherMayNameIdentity(const std::string& from, const JournalLink& link, const JournalContents& c, bool data) {
    const LinkedFolders found = FindLinkedFolders(from, link, c.mark, data);
    const std::vector<const LinkedFolder*> same = found.Same();
    if (same.empty()) return true;
    bool writable = false;
    Descriptor fd(OpenInFolder(same.front()->fd->get(), link.name, writable));
    if (fd.get() < 0) return errno != ENOENT && NoJournal(errno).empty();
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return true;
    if (!S_ISREG(st.st_mode)) return false;
    try {
        const ReadJournal other = ReadBack(fd.get());
        return OfTheUnit(other, c, JournalContents::Role::Part) &&
               other.contents.unit_journal.folder_identity != FolderIdentity{};
    } catch (const RuntimeError&) {
        return true;
    }
}

}  // namespace

std::string JournalNamingOldIdentity(const std::string& folder_in) {
    const std::string folder = WithSlash(folder_in);
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return "";
    for (const std::string& name : JournalNames(folder)) {
        const std::string shown = ShownJournalText(folder + name, 200);
        bool writable = false;
        Descriptor fd(OpenInFolder(dir.get(), name, writable));
        if (fd.get() < 0) {
            if (errno == ENOENT || !NoJournal(errno).empty()) continue;
            return shown;
        }
        struct stat st;
        if (::fstat(fd.get(), &st) != 0) return shown;
        if (!S_ISREG(st.st_mode) || IsOwnJournal(st) || OtherHolds(fd.get(), kJournalWriterByte)) continue;
        ReadJournal read;
        try {
            read = ReadBack(fd.get());
        } catch (const RuntimeError&) {
            return shown;
        }
        // A part's unit's journal finds it by the two journals' word in its folder whatever identity
        // that folder carries; a part looks for its unit's journal only in a folder that carries
        // the identity it gives, or none.
        // Nor one whose word holds wherever it lies: its part finds it whatever identity its folder
        // carries.
        if (read.kind != ReadJournal::Kind::Unit || read.contents.mark < 5 ||
            read.contents.role != JournalContents::Role::Unit || SettlesItsUnit(read.contents))
            continue;
        for (const JournalLink& link : read.contents.parts)
            if (OtherMayNameIdentity(folder, link, read.contents, link.written)) return shown;
    }
    return "";
}

}  // namespace corvane

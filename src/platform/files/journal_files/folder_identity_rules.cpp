#include "platform/files/journal_files/folder_identity_rules.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/folder_identity.h"
#include "platform/files/folder_paths.h"
#include "platform/files/held_folders.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_files/journal_read.h"
#include "platform/files/journal_files/linked_folders.h"
#include "platform/files/journal_files/own_journals.h"

namespace corvane {
namespace {

// Whether the part a link of the unit's journal `c` names may name the identity of the folder the
// unit's journal lies in: it holds the unit and gives that folder an identity, or it cannot be
// looked at.
bool OtherMayNameIdentity(const std::string& from, const JournalLink& link, const JournalContents& c, bool data) {
    const LinkedFolders found = FindLinkedFolders(from, link, c.mark, data);
    const std::vector<const LinkedFolder*> same = found.Same();
    if (same.empty()) return true;
    const NamedJournal part = LookAtJournal(same.front()->fd->get(), link.name, LiveJournal::Read);
    return part.Unknown() || (part.Holds(c, JournalContents::Role::Part) &&
                              part.read.contents.unit_journal.folder_identity != FolderIdentity{});
}

}  // namespace

std::string JournalNamingOldIdentity(const std::string& folder_in) {
    const std::string folder = WithSlash(folder_in);
    Descriptor dir(OpenFolderAt(folder));
    if (dir.get() < 0) return "";
    for (const std::string& name : JournalNames(folder)) {
        const std::string shown = ShownJournalText(folder + name, 200);
        const NamedJournal j = LookAtJournal(dir.get(), name, LiveJournal::Skip);
        using State = NamedJournal::State;
        if (j.state == State::Missing || j.state == State::NoJournal) continue;
        if (j.state == State::Unopenable || j.state == State::Unstated) return shown;
        if (IsOwnJournal(j.st) || j.live) continue;
        if (j.state == State::Unreadable) return shown;
        const ReadJournal& read = j.read;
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

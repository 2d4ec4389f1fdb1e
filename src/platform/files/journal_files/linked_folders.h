#pragma once
// The folders a link of a journal names (journal_layout.h: the folder from the naming journal's
// own folder, then by its absolute path), each found and open, and whether it carries the
// identity the link gives (folder_identity.h). A folder at a path the link names that carries
// another identity, or none, may still be the one the unit wrote in (its identity file lost, or
// the folder moved and another put in its place): what the two journals of the unit say of each
// other decides then (the recovery, journal_recovery.h), the identity only keeping a wrong folder
// out.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_calls.h"
#include "platform/files/journal_layout.h"

namespace corvane {

// A folder that a link names, found and open.
struct LinkedFolder {
    std::string path;  // as the system names it, ending in "/"
    std::shared_ptr<Descriptor> fd;
    struct stat st {};
    enum class Match {
        Same,        // it carries the identity the link gives (or the link gives none)
        None,        // it has no identity file
        Unreadable,  // its identity file cannot be read, or is none (`error`: errno, or 0)
        Other,       // it carries another identity
        Ungiven,     // the link covers data writes and gives no identity to know the folder by
    };
    Match match = Match::Same;
    int error = 0;
};

// The folders at the paths a link gives, each once, in the order they were tried.
struct LinkedFolders {
    std::vector<LinkedFolder> at;
    std::string named;  // the folder as the link names it, shown (for the messages)

    // Those that carry the link's identity.
    std::vector<const LinkedFolder*> Same() const;
    // Those of mark 05 without an identity file, or with one that cannot be read, or that the link
    // gives no identity to know by: a folder that lost its identity file may be the one the unit
    // wrote in, where the journals' own word says so.
    std::vector<const LinkedFolder*> Lost() const;
    // Why the folder at the link's paths is not taken for the one it names, for a message:
    // "<what> X <role> cannot be found", or "<what> X <role> <is_not>: it has no identity file
    // CORVANE.FID" (or one that cannot be read, or another folder's).
    std::string NotTheOne(const std::string& what, const std::string& role, const std::string& is_not) const;
};

// `data`: the link is a journal's whose unit writes data in both folders (a unit's journal naming
// a part it wrote, or a part that holds files). Such a link of mark 05 that gives no identity (one
// written before these programs refused a unit whose folder could not be given one) is not read as
// naming any folder: each folder found is Ungiven, which only the journals' own word makes the
// unit's. A note of created files (no data) gives none where its
// folder had none yet, and any folder at its paths is taken.
LinkedFolders FindLinkedFolders(const std::string& from, const JournalLink& link, int mark, bool data);

}  // namespace corvane

#include "platform/files/recovery/unit_rollback.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/files/file_calls.h"
#include "platform/files/file_errors.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/linked_folders.h"
#include "platform/files/recovery/put_back.h"

namespace corvane::recovery {
namespace {

enum class Tie {
    Tied,    // the part is this journal's: its link back finds this very journal
    ByWord,  // the same on the two journals' word alone: its link back finds no folder holding
             // that journal (this data folder moved, or a copy of one away from its path)
    None,    // it is no part of this unit naming this journal
    Copy,    // it is the part of this unit, but another folder at its link's paths holds the
             // journal it names: that one is the data folder it was written from, this one a copy
    Undone,  // the same, undone already in its folder (it holds no files)
};

bool IsTied(Tie t) { return t == Tie::Tied || t == Tie::ByWord; }

// Whether the part (read) is the part of the unit's journal `unit`.
Tie TieOf(const UnitJournal& part, const UnitJournal& unit) {
    const JournalContents& c = part.contents();
    if (c.mark < 4 || !OfTheUnit(part.read, unit.contents(), JournalContents::Role::Part) ||
        c.unit_journal.name != unit.name)
        return Tie::None;
    struct stat open, own;
    if (::fstat(unit.fd, &open) != 0 || ::fstat(unit.folder_fd, &own) != 0) return Tie::None;
    bool elsewhere = false;
    for (const LinkedFolder& f : FindLinkedFolders(part.folder, c.unit_journal, c.mark, c.WritesData()).at) {
        // A journal of mark 04 gives no identity: only the very journal, where it is found, ties.
        if (c.mark < 5 && f.match != LinkedFolder::Match::Same) continue;
        struct stat named;
        if (::fstatat(f.fd->get(), c.unit_journal.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == open.st_dev && named.st_ino == open.st_ino)
            return Tie::Tied;
        const bool this_folder = f.st.st_dev == own.st_dev && f.st.st_ino == own.st_ino;
        if (c.mark >= 5 && !this_folder &&
            LookAtJournal(f.fd->get(), c.unit_journal.name, LiveJournal::Read).MayHold(c, JournalContents::Role::Unit))
            elsewhere = true;
    }
    if (c.mark < 5) return Tie::None;
    return elsewhere ? Tie::Copy : Tie::ByWord;
}

// Opens, reads and locks for its rollback the part a unit's journal names, in one folder found
// for it: the part of this unit (`tie` Tied or ByWord, in `tied`), or nothing (it is not there, or
// it is another unit's, or the original's where this data folder is a copy). A stay when it cannot
// be had now.
std::optional<Stay> TakePart(const UnitJournal& unit, const JournalLink& link, const LinkedFolder& folder,
                             std::list<UnitJournal>& tied, Tie& tie) {
    tie = Tie::None;
    UnitJournal& part = tied.emplace_back();
    part.name = link.name;
    part.folder = folder.path;
    part.folder_owner = folder.fd;
    part.folder_fd = folder.fd->get();
    const auto none = [&](Tie found = Tie::None) {
        tie = found;
        tied.pop_back();
        return std::nullopt;
    };
    // A part whose writer runs is another program's.
    NamedJournal named = LookAtJournal(part.folder_fd, part.name, LiveJournal::Skip);
    using State = NamedJournal::State;
    switch (named.state) {
        case State::Missing:
        case State::NoJournal:
        case State::Live: return none();
        case State::Unopenable:
            return Waits("its journal " + ShownJournalText(part.path(), 200) + " cannot be opened by this user (" +
                         std::strerror(named.error) + ")");
        case State::Unstated:
        case State::Unreadable: RaiseIoError(named.error);
        case State::Read: break;
    }
    part.owner = named.fd;
    part.fd = part.owner->get();
    part.st = named.st;
    part.read = std::move(named.read);
    const bool writable = named.writable;
    if (const Tie t = TieOf(part, unit); !IsTied(t))
        return none(t == Tie::Copy && part.contents().files.empty() ? Tie::Undone : t);
    if (!writable) return Waits("this user may not write its journal " + ShownJournalText(part.path(), 200));
    if (!LockByte(part.fd, kJournalRecoveryByte)) return Waits("another program is undoing it at this moment", true);
    part.locked = true;
    // Read again under the lock: another program may have undone it meanwhile.
    if (!StillNamed(part.folder_fd, part.name, part.fd)) return none();
    part.read = ReadBack(part.fd);
    const Tie t = TieOf(part, unit);
    if (!IsTied(t)) return none(t);
    part.tied_by_word = t == Tie::ByWord;
    tie = Tie::Tied;
    return std::nullopt;
}

// What became of the part a link of a unit's journal names.
struct PartFound {
    Tie tie = Tie::None;
    bool folder_is_the_one = false;  // a folder at the link's paths carries its identity

    // No part of the unit, and no folder at the link's paths that may be the one: a ledger folder
    // moved, a share not mounted (its empty mount point), another folder of that name.
    bool FolderMissing(const LinkedFolders& folders) const {
        return folders.at.empty() || (tie == Tie::None && !folder_is_the_one);
    }
    // The part tied (the last of `tied`) holds no files though the unit had written it: it was
    // undone in its folder from elsewhere (another yard's start, or a copy's).
    bool UndoneElsewhere(const JournalLink& link, const std::list<UnitJournal>& tied) const {
        return tie == Tie::Tied && link.written && tied.back().contents().files.empty();
    }
};

// The part a link names, looked for in the folders at its paths: those that carry the identity
// it gives first, then those that lack it or carry another, where only the part of this very
// unit, naming this journal, is taken.
std::optional<Stay> FindPart(const UnitJournal& unit, const JournalLink& link, const LinkedFolders& folders,
                             std::list<UnitJournal>& tied, PartFound& found) {
    std::vector<const LinkedFolder*> order = folders.Same();
    found.folder_is_the_one = !order.empty();
    for (const LinkedFolder& f : folders.at)
        if (f.match != LinkedFolder::Match::Same) order.push_back(&f);
    for (const LinkedFolder* f : order) {
        Tie tie = Tie::None;
        if (std::optional<Stay> stay = TakePart(unit, link, *f, tied, tie)) return stay;
        if (tie == Tie::Tied) {
            found.tie = Tie::Tied;
            return std::nullopt;
        }
        // The original's part, left to it; one undone already (no files left) is nothing to tell.
        if (tie == Tie::Copy || tie == Tie::Undone) found.tie = tie;
    }
    return std::nullopt;
}

// Why a unit's journal waits for the folder of its part, not to be found or not the one: the
// folder is to be put back at its path (a ledger folder moved since, LEDGRPOS.DAT naming another,
// or a share not mounted) until a program has started here once. `offer`: what the clerk may
// have done should that folder be lost for good.
Stay WaitsForPartFolder(const LinkedFolders& folders, AloneOffer offer) {
    Stay stay = Waits((folders.at.empty()
                           ? folders.NotTheOne("the folder", "where it wrote", "") +
                                 " (a ledger folder moved since, or a share not mounted)"
                           : folders.NotTheOne("the folder", "where it wrote", "is not the one it wrote in") +
                                 ", and no journal of its work is there (a share that is not mounted, another folder "
                                 "of that name, or one restored from a backup older than its work)") +
                      ": put the folder it wrote in back at that path (or mount it there) until a program has "
                      "started here once");
    stay.offer = offer;
    stay.folder_at_path = !folders.at.empty();
    return stay;
}

// The parts a unit's journal names, found in their folders, tied to it and locked for its
// rollback (`tied`); a part that is not this journal's to roll back is said in `done` where it
// had written. A stay when a part cannot be had now, or its folder is not to be found: the unit
// is undone whole or not at all, but for the clerk's word (`alone`) that its folder is lost for
// good, where this data folder's files are undone alone.
std::optional<Stay> FindParts(const UnitJournal& unit, std::list<UnitJournal>& tied, JournalOutcome& done,
                              bool alone) {
    for (const JournalLink& link : unit.contents().parts) {
        const LinkedFolders folders = FindLinkedFolders(unit.folder, link, unit.contents().mark, link.written);
        PartFound found;
        if (!folders.at.empty())
            if (std::optional<Stay> stay = FindPart(unit, link, folders, tied, found)) return stay;
        if (found.tie == Tie::Tied) {
            if (found.UndoneElsewhere(link, tied)) done.part_found_undone = folders.named;
            continue;
        }
        // Undone there already as the original's (this data folder is its copy): nothing to tell.
        if (found.tie == Tie::Undone) continue;
        // The unit waits for the folder of its part, unless the clerk says it is lost for good.
        if (found.FolderMissing(folders)) {
            if (!alone) return WaitsForPartFolder(folders, AloneOffer::Unit);
            done.unit_alone = true;
            done.ledger_folder = folders.named;
            continue;
        }
        if (!link.written) continue;
        // The part there is not this journal's: the data folder is a copy of the one that wrote
        // it, at its path, whose own start deals with it; or the part is gone from its folder,
        // undone elsewhere or removed by other means.
        if (found.tie == Tie::Copy) done.part_left_in = folders.named;
        else done.part_gone_from = folders.named;
    }
    return std::nullopt;
}

std::vector<const UnitJournal*> Listed(const UnitJournal& first, const std::list<UnitJournal>& more) {
    std::vector<const UnitJournal*> all{&first};
    for (const UnitJournal& j : more) all.push_back(&j);
    return all;
}

}  // namespace

void KeepWithNoFiles(const UnitJournal& j) {
    const JournalContents& c = j.contents();
    if (c.files.empty()) return;
    JournalContents kept;
    kept.unit = c.unit;
    kept.identity = c.identity;
    kept.what = c.what;
    kept.role = c.role;
    kept.parts = c.parts;
    kept.unit_journal = c.unit_journal;
    JournalImage image;
    BuildJournalRecord(kept, image);
    if (!WriteFully(j.fd, image.pieces, j.read.end) || !SyncData(j.fd)) RaiseIoError(errno);
}

void RollBackUnit(UnitJournal& unit, JournalFolders& folders, Recovery& out, bool alone) {
    // Undone here alone already, its part's folder given up as lost: while that folder is not to be
    // found it waits for nothing and says nothing; once it is back, the part is undone there too
    // and both go, told only where a file of the part was put back.
    const bool undone_here = UndoneHere(unit.contents());
    std::list<UnitJournal> parts;
    JournalOutcome done = Outcome(JournalOutcome::Kind::Undone, unit.path(), unit.contents(), "");
    if (std::optional<Stay> stay = FindParts(unit, parts, done, alone && !undone_here)) {
        if (!(undone_here && stay->offer != AloneOffer::None)) Stays(out, *stay, unit, Listed(unit, parts), folders);
        return;
    }
    {
        Holds holds;
        std::vector<UnitJournal*> journals{&unit};
        for (UnitJournal& p : parts) journals.push_back(&p);
        if (std::optional<Stay> stay = PutBack(journals, folders, holds, done)) {
            Stays(out, *stay, unit, Listed(unit, parts), folders);
            return;
        }
        for (const UnitJournal& p : parts) KeepWithNoFiles(p);
        // Undone here alone, its part's folder lost: kept as a record with no files, so that should
        // that folder come back, its start knows that nothing of the unit is on file here.
        if (done.unit_alone) KeepWithNoFiles(unit);
        else RemoveJournal(unit);
        // A part tied on the journals' word alone stays as a record with no files: the data folder
        // its link names (this one's original, should this be a copy) learns at its start that it
        // was undone here.
        for (const UnitJournal& p : parts)
            if (!p.tied_by_word) RemoveJournal(p);
    }
    if (undone_here) {
        if (!unit.contents().WritesData() || (done.restored.empty() && done.left.empty())) return;
        done.unit_undone_before = done.left.empty();
        if (!parts.empty()) done.ledger_folder = ShownJournalText(parts.front().folder, 200);
        out.journals.push_back(std::move(done));
        return;
    }
    // A unit's journal that only noted the files its unit created (and named its parts) was
    // left before any data write: nothing the clerk saved or typed was undone.
    if (unit.contents().WritesData() || done.unit_alone) out.journals.push_back(std::move(done));
}

void FinishCommitted(UnitJournal& unit, JournalFolders& folders_of_unit, Recovery& out, bool alone) {
    // Let go already (a record with no files): it says nothing while its part's folder is away.
    const bool let_go = unit.contents().files.empty();
    std::list<UnitJournal> parts;
    std::string lost_in, let_go_in;
    for (const JournalLink& link : unit.contents().parts) {
        const LinkedFolders folders = FindLinkedFolders(unit.folder, link, unit.contents().mark, link.written);
        PartFound found;
        // A part that cannot be had this moment: the next start finishes the unit.
        if (!folders.at.empty() && FindPart(unit, link, folders, parts, found)) return;
        // No part of the unit where no folder carries the identity it gives: the part may lie in
        // the folder that is not to be found or not mounted there. The clerk is told, and may let
        // the journal go where that folder is lost for good.
        if (found.FolderMissing(folders)) {
            if (let_go) return;
            if (alone) {
                let_go_in = folders.named;
                continue;
            }
            Stays(out, WaitsForPartFolder(folders, AloneOffer::Finish), unit, {}, folders_of_unit).committed = true;
            return;
        }
        // Its part undone in its folder from elsewhere while it was whole here: the ledger folder
        // lost what the unit had written there.
        if (found.UndoneElsewhere(link, parts)) lost_in = folders.named;
    }
    // Nothing is cleared, let go or told lost on the mark before it is on disk.
    if (std::optional<Stay> stay = SureOfCommittedMark(unit.fd, "its journal")) {
        Stays(out, *stay, unit, {&unit}, folders_of_unit);
        return;
    }
    // Each part cleared and synced before it goes, then the unit's journal: whatever a power loss
    // keeps of the removals, no part of the unit outlives its committed mark holding its files.
    for (const UnitJournal& p : parts)
        if (!ClearJournalFile(p)) return;
    for (const UnitJournal& p : parts) RemoveJournal(p);
    // Let go, its part's folder lost: kept as a record with no files, which keeps nothing from
    // being written and says nothing, so that should that folder come back holding the part, its
    // start finishes it (the unit committed), not undoes it.
    if (!let_go_in.empty()) KeepWithNoFiles(unit);
    else RemoveJournal(unit);
    // Let go before ("JOURNAL LET GO"), and its part's folder back holding the part: the posting
    // was finished as saved, as the clerk who let it go was told it would be.
    if (let_go && !parts.empty() && lost_in.empty()) {
        JournalOutcome o = Outcome(JournalOutcome::Kind::Undone, unit.path(), unit.contents(), "");
        o.finished_after_let_go = true;
        o.data_folder = ShownJournalText(unit.folder, 200);
        o.ledger_folder = ShownJournalText(parts.front().folder, 200);
        o.this_data_folder = true;
        out.journals.push_back(std::move(o));
    }
    if (!lost_in.empty() || !let_go_in.empty()) {
        JournalOutcome o = Outcome(JournalOutcome::Kind::Undone, unit.path(), unit.contents(), "");
        o.committed = true;
        o.posting_lost = !lost_in.empty();
        o.unit_alone = !let_go_in.empty();
        o.ledger_folder = o.posting_lost ? lost_in : let_go_in;
        out.journals.push_back(std::move(o));
    }
}

}  // namespace corvane::recovery

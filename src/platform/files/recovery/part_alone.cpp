#include "platform/files/recovery/part_alone.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files/file_errors.h"
#include "platform/files/journal_files/journal_locks.h"
#include "platform/files/journal_files/linked_folders.h"
#include "platform/files/recovery/put_back.h"
#include "platform/files/recovery/unit_rollback.h"
#include "platform/runtime/runtime_error.h"

namespace corvane::recovery {
namespace {

// How a part is undone on its own.
struct Alone {
    std::string data_folder;      // the data folder of its work, shown
    bool this_data_folder = false;  // the data folder of the program that undoes it
    bool journal_gone = false;    // its unit's journal is gone, or holds the unit no more: it goes
    bool on_request = false;      // the clerk had it undone, its data folder lost for good
    bool written = false;         // its unit's data writes may have begun: the clerk is told
    // Its unit's journal was undone in its data folder alone, this folder given up as lost: the
    // part goes, and nothing of the unit is on file in either folder.
    bool undone_before = false;
};

// Undoes a part on its own, in its folder, where its unit's journal is not this program's to roll
// back: another data folder's journal that holds the unit (its start undoes the rest and removes
// this part, marked undone), or one that is gone or holds the unit no more, which no committed
// unit leaves behind a part that holds its files (the part then goes), or one undone in its data
// folder alone (the part goes). False where it stays, not undone now.
bool UndoPartAlone(UnitJournal& part, JournalFolders& folders, const Alone& how, Recovery& out) {
    const JournalContents& c = part.contents();
    const bool goes = how.journal_gone || how.undone_before;
    if (c.files.empty()) {
        if (goes) RemoveJournal(part);
        return true;  // undone here already; its unit's journal's rollback removes it
    }
    JournalOutcome done = Outcome(JournalOutcome::Kind::Undone, part.path(), c, "");
    {
        Holds holds;
        if (std::optional<Stay> stay = PutBack({&part}, folders, holds, done)) {
            Stays(out, *stay, part, {&part}, folders);
            return false;
        }
        if (goes) RemoveJournal(part);
        else KeepWithNoFiles(part);
    }
    done.data_folder = how.data_folder;
    done.ledger_folder = ShownJournalText(part.folder, 200);
    done.this_data_folder = how.this_data_folder;
    done.unit_journal_gone = how.journal_gone;
    done.undone_on_request = how.on_request;
    done.unit_undone_before = how.undone_before && done.left.empty();
    if (how.written || how.on_request) out.journals.push_back(std::move(done));
    return true;
}

// A unit's journal in this program's data folder kept as a record with no files for the part just
// dealt with (undone there alone, or committed and let go, its part's folder given up as lost):
// it goes with its part, taken as a rollback takes a journal; left where it cannot be had now
// (its own start removes it, or it stays as a record).
void RemoveKeptRecord(const LinkedFolder& folder, const JournalContents& part) {
    UnitJournal unit;
    unit.folder = folder.path;
    unit.folder_fd = folder.fd->get();
    unit.name = part.unit_journal.name;
    bool writable = false;
    unit.owner = std::make_shared<Descriptor>(OpenInFolder(unit.folder_fd, unit.name, writable));
    unit.fd = unit.owner->get();
    if (unit.fd < 0 || !writable || OtherHolds(unit.fd, kJournalWriterByte) || !LockByte(unit.fd, kJournalRecoveryByte))
        return;
    unit.locked = true;
    if (!StillNamed(unit.folder_fd, unit.name, unit.fd)) return;
    unit.read = ReadBack(unit.fd);
    if (OfTheUnit(unit.read, part, JournalContents::Role::Unit) && unit.contents().files.empty() &&
        SettlesItsUnit(unit.contents()))
        RemoveJournal(unit);
}

// The part judged by its unit's journal, looked at in the data folder `folder`: the word of a
// journal that can be read and holds the unit, or its absence. What it leaves to the dispatcher:
// the whole unit, where that journal lies in this program's data folder and holds the unit not
// committed.
std::optional<WholeUnit> Judge(UnitJournal& part, JournalFolders& folders, const Pass& pass,
                               const LinkedFolder& folder, const NamedJournal& named, Recovery& out) {
    const JournalContents& c = part.contents();
    const std::string unit_path = ShownJournalText(folder.path, 200) + ShownJournalText(c.unit_journal.name);
    const auto waits = [&](std::string why) -> std::optional<WholeUnit> {
        if (!c.files.empty()) Stays(out, Waits(std::move(why)), part, {&part}, folders);
        return std::nullopt;
    };
    const bool this_data_folder = pass.Is(folder.st);
    // Its unit's journal gone, or holding the unit no more: a unit whose part holds its files never
    // committed (the commit clears the part before it lets its journal go): the part is undone and
    // goes.
    const auto unit_gone = [&]() -> std::optional<WholeUnit> {
        UndoPartAlone(part, folders,
                      {.data_folder = ShownJournalText(folder.path, 200),
                       .this_data_folder = this_data_folder,
                       .journal_gone = true,
                       .written = c.WritesData()},
                      out);
        return std::nullopt;
    };
    using State = NamedJournal::State;
    if (named.state == State::Missing) {
        // A journal of mark 04 made no such promise: its part waits.
        if (c.mark < 5) return waits("the journal of its work, " + unit_path + ", is not there");
        return unit_gone();
    }
    if (named.state == State::Unopenable)
        return waits("the journal of its work, " + unit_path + ", cannot be opened by this user (" +
                     std::strerror(named.error) + ")");
    if (named.state == State::NoJournal) return waits("the journal of its work, " + unit_path + ", is " + named.what);
    if (named.state == State::Unstated) return waits("the journal of its work, " + unit_path + ", is not a plain file");
    // The unit's program runs: not hot, whatever it holds.
    if (named.live) return std::nullopt;
    if (named.state == State::Unreadable) return waits("the journal of its work, " + unit_path + ", cannot be read");
    const ReadJournal& unit = named.read;
    if (unit.kind == ReadJournal::Kind::Refused)
        return waits("the journal of its work, " + unit_path + ", was not used");
    if (unit.kind == ReadJournal::Kind::Unit && unit.contents.role != JournalContents::Role::Unit) {
        Stays(out, Refuses("the journal it names as its work's, " + unit_path + ", is no unit's journal"), part, {&part},
              folders);
        return std::nullopt;
    }
    if (!OfTheUnit(unit, c, JournalContents::Role::Unit)) {
        // Cleared, or another unit's since: a journal of mark 04 was cleared at its commit.
        if (c.mark >= 5) return unit_gone();
        RemoveJournal(part);
        return std::nullopt;
    }
    if (unit.contents.committed) {
        if (std::optional<Stay> stay =
                SureOfCommittedMark(named.fd->get(), "the journal of its work, " + unit_path + ","))
            return waits(stay->why);
        // Cleared and synced before it goes, as its unit's commit would have: whatever a power
        // loss keeps of the removal, no part of a committed unit comes back holding its files
        // once its unit's journal is gone.
        if (!ClearJournalFile(part)) RaiseIoError(errno);
        RemoveJournal(part);
        // A unit's journal let go as a record with no files when this folder was given up as lost
        // ("JOURNAL LET GO"): the clerk who let it go was told that its posting, should this folder
        // come back holding it, is finished as saved; this start says it was.
        if (unit.contents.files.empty()) {
            JournalOutcome finished = Outcome(JournalOutcome::Kind::Undone, part.path(), c, "");
            finished.data_folder = ShownJournalText(folder.path, 200);
            finished.ledger_folder = ShownJournalText(part.folder, 200);
            finished.this_data_folder = this_data_folder;
            finished.finished_after_let_go = true;
            out.journals.push_back(std::move(finished));
            // Let go in this program's data folder, kept for this part alone: it goes with it.
            if (this_data_folder) RemoveKeptRecord(folder, c);
        }
        return std::nullopt;
    }
    // The data writes began only once the unit's journal named this part as written.
    const bool written = std::any_of(unit.contents.parts.begin(), unit.contents.parts.end(),
                                     [](const JournalLink& l) { return l.written; });
    if (UndoneHere(unit.contents)) {
        // Its files in its data folder were undone there alone, this folder given up as lost: the
        // part is undone on its own and goes (in this program's data folder, with the record).
        if (UndoPartAlone(part, folders,
                          {.data_folder = ShownJournalText(folder.path, 200),
                           .this_data_folder = this_data_folder,
                           .written = written,
                           .undone_before = true},
                          out) &&
            this_data_folder)
            RemoveKeptRecord(folder, c);
        return std::nullopt;
    }
    // This program's own data folder: the whole unit, through its journal, or nothing.
    if (this_data_folder) return WholeUnit{folder.path, c.unit_journal.name};
    UndoPartAlone(part, folders, {.data_folder = ShownJournalText(folder.path, 200), .written = written}, out);
    return std::nullopt;
}

}  // namespace

std::optional<WholeUnit> RecoverPart(UnitJournal& part, JournalFolders& folders, const Pass& pass, Recovery& out,
                                     bool undo_alone) {
    const JournalContents& c = part.contents();
    const std::string journal = ShownJournalText(c.unit_journal.name);
    const LinkedFolders back = FindLinkedFolders(part.folder, c.unit_journal, c.mark, c.WritesData());
    const std::vector<const LinkedFolder*> same = back.Same();
    // The first of them is the data folder of its work (a copy of a tree that holds both folders
    // names its own first): the journal is looked for there alone.
    if (!same.empty()) {
        const LinkedFolder& data = *same.front();
        return Judge(part, folders, pass, data, LookAtJournal(data.fd->get(), c.unit_journal.name, LiveJournal::Skip),
                     out);
    }
    // A folder at its link's paths that lost its identity file is the data folder of its work
    // where it holds the journal of this very unit that the part names.
    if (c.mark >= 5)
        for (const LinkedFolder* f : back.Lost()) {
            const NamedJournal named = LookAtJournal(f->fd->get(), c.unit_journal.name, LiveJournal::Read);
            if (named.fd->get() >= 0 && named.MayHold(c, JournalContents::Role::Unit))
                return Judge(part, folders, pass, *f, named, out);
        }
    // One given another identity since is the data folder of its work where it holds the journal
    // of this very unit whose word holds wherever it lies (committed, or undone there alone).
    if (c.mark >= 5)
        for (const LinkedFolder& f : back.at) {
            if (f.match != LinkedFolder::Match::Other) continue;
            const NamedJournal named = LookAtJournal(f.fd->get(), c.unit_journal.name, LiveJournal::Read);
            if (named.Holds(c, JournalContents::Role::Unit) && SettlesItsUnit(named.read.contents))
                return Judge(part, folders, pass, f, named, out);
        }
    if (c.files.empty()) return std::nullopt;
    if (undo_alone) {
        UndoPartAlone(part, folders, {.data_folder = back.named, .on_request = true, .written = true}, out);
        return std::nullopt;
    }
    const std::string where = back.at.empty() ? "" : " (another workstation's folder of that name, or a share "
                                                     "that is not mounted)";
    Stay stay = Waits(back.NotTheOne("the data folder", "of its work", "is not the one its work was written from") +
                      where + ": it waits for the journal " + journal + " of its work there");
    stay.offer = AloneOffer::Part;
    stay.folder_at_path = !back.at.empty();
    JournalOutcome& o = Stays(out, stay, part, {&part}, folders);
    o.data_folder = back.named;
    o.ledger_folder = ShownJournalText(part.folder, 200);
    return std::nullopt;
}

}  // namespace corvane::recovery

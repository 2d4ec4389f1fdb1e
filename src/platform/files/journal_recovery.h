#pragma once
// The recovering side of the rollback journal (journal.h writes it): finding the journals that
// programs gone left in a folder, checking them, and rolling them back.
//
// Its files in recovery/, top to bottom; each calls only files below it:
//   journal_recovery.cpp   the looks over a program's folders: at its start, before a report run,
//                          before a running screen's read
//   folder_watch.cpp       what the last look before a read saw of each folder
//   messages.cpp           what the clerk is told, and the question whether a folder is lost for
//                          good (the clerk's Yes goes to the dispatcher: UndoAlone)
//   journal_dispatch.cpp   the dispatcher: the journals of a folder, each opened, told apart and
//                          handed to its room, and the whole unit a part's judge leaves to it
//   part_alone.cpp         a part met on its own, judged by its unit's journal
//   unit_rollback.cpp      a unit's journal: its part found and tied to it, rolled back whole, or
//                          finished where the unit committed
//   put_back.cpp           the files of a unit's journals checked, held and put back
//   recovery_journals.cpp  the rooms' shared pieces: a journal open for its rollback, the folders
//                          its files lie in, why a journal stays, the outcomes (Recovery)
// Below the recovery and the commit (journal.h) alike, which call them and never each other, lies
// what both need of journal files, in journal_files/: a journal by its name in its folder
// (journal_file.h), its lock bytes (journal_locks.h), the stamp of its writer's commits and the
// file marks that other programs' reads test (journal_stamp.h), the folder's change time and a
// journal's removal that leaves it moved (folder_time.h), a journal read back and one looked at by the
// name another journal gives it (journal_read.h), this program's own and given-up journals
// (own_journals.h), old bytes put back (old_bytes.h), the folders a link names (linked_folders.h)
// and when a lost folder identity is made again (folder_identity_rules.h); and the layout
// (journal_layout.h) and the folder identity (folder_identity.h). The declarations below follow
// the files' order.
//
// A unit's journal is hot when its writer is gone (no program holds its writer byte) and it
// holds a unit. It is rolled back whole with its part (journal_layout.h): the part found in the
// folder the unit's journal names, carrying the identity it gives, and rolled back with it only
// when it is tied to it (it holds the same unit and names this very journal), so that a copy of
// a data folder never writes in a ledger folder it does not hold, and a part is undone in the
// folder it was written in. Where that folder is not to be found, or a folder at its path lacks
// its identity (a share not mounted, another folder of that name), the unit's journal waits. A
// unit's journal marked committed has its part cleared, then goes.
//
// A part found on its own in a folder (a ledger folder that several data folders name) is judged
// by its unit's journal, in the folder carrying the identity the part gives: while that journal
// holds the unit, the unit is rolled back whole through it where it lies in the data folder of
// the program that looks, and the part is undone on its own (left as a record with no files,
// which the unit's journal's rollback removes) where it lies in another's; marked committed, the
// part goes; gone, or holding the unit no more, the unit never committed (its commit clears the
// part before it lets its journal go): the part is undone and goes. Where that folder is not to
// be found or lacks its identity, or the journal cannot be read or was not used, the part waits.
//
// Only what lies in a journal's own folder is rolled back: each file by its plain name, opened
// without following a link, a plain file or nothing (journals of earlier versions: in the
// journal's folder or the ledger folder that the LEDGRPOS.DAT of that folder names). A file is
// put back only while it holds, in every piece the commit was writing, either the old bytes or
// the new ones, and a length the commit can have left: a file restored from a backup or written
// by other means since is named to the clerk and left as it is. Every file is held with every
// other program locked out before the first write, and put back through that descriptor.
//
// A hot journal that cannot be rolled back now waits: another program holds one of its files,
// this user may not write them or the journal, another program is rolling it back at the moment,
// or a folder it names cannot be found. A journal this user cannot open at all waits too, for
// every file of its folder. A unit of work whose files a waiting journal names is refused
// (error 70) until it is rolled back. A journal that breaks the rules (a name outside its
// folder, a file that is no plain file, lengths no file of it can have had, an earlier version's
// journal of another folder, a link or other file in a journal's name) is not applied: nothing
// is written, it stays, and the clerk is told.
#include <sys/types.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

class DataFolderMissing;

// What the clerk may have done, on the clerk's word, with a journal that waits for a folder that
// is not to be found or not the one (lost for good, not only off or not mounted).
enum class AloneOffer {
    None,
    Part,    // a part waiting for its data folder: undone in its ledger folder alone
    Unit,    // a unit's journal waiting for its part's folder: this data folder's files undone alone
    Finish,  // a committed unit's journal waiting for its part's folder: its work is whole here,
             // and the journal goes
};

// What the recovery found of one journal that held a unit.
struct JournalOutcome {
    enum class Kind {
        Undone,   // rolled back: `restored` put back as they were, `left` left as they are
        Waiting,  // not rolled back now (why); it stays, hot
        Refused,  // against the rules (why); it stays, and is not applied
    };
    Kind kind = Kind::Undone;
    std::string journal;  // its path
    std::string what;     // the unit, as the clerk knows it
    std::vector<std::string> restored;
    std::vector<std::string> left;  // "NAME (why)"
    std::string why;
    // Waiting: another program is rolling it back, or holds one of its files, this moment, so
    // it may be undone a moment later.
    bool passing = false;
    // Waiting and Refused: the files it names that are there (device, inode), which no unit may
    // write before it is dealt with; and the names it gives them, where it could be read.
    std::vector<std::pair<dev_t, ino_t>> files;
    std::vector<std::string> named;
    // Waiting, a journal that could not be read: no file of its folder (device, inode) may be
    // written before it is.
    bool whole_folder = false;
    std::pair<dev_t, ino_t> folder{};
    // The unit's identity: the outcomes of two journals of one unit are told as one.
    std::array<uint64_t, 2> identity{};
    // Waiting and Refused: the unit's other journals that stay with this one.
    std::vector<std::string> parts;
    // Undone, a part undone on its own in its folder (`ledger_folder`): the data folder of its
    // unit's journal, whether that is the data folder of the program that undid it, and whether
    // that journal is gone (or holds the unit no more), so that its files there were not checked.
    // A journal that is there tells its own clerk at its own start.
    std::string data_folder;
    std::string ledger_folder;
    bool this_data_folder = false;
    bool unit_journal_gone = false;
    // Undone: whether a file put back held bytes the unit's commit wrote (none did: every file was
    // as it was before the unit, which had not begun to write it).
    bool unit_bytes_found = false;
    // Undone, a unit's journal: the folder of its part, which was not this journal's to undo: the
    // data folder is a copy of the one that wrote it, at its path, whose start deals with it.
    std::string part_left_in;
    // Undone, a unit's journal whose part had written: the folder of its part where the part was
    // undone elsewhere already (it was left there as a record with no files: by another yard's
    // start, or by the start of a copy of this data folder while this one was away from its
    // path), or where it was gone (undone so, or removed by other means: not checked from here).
    std::string part_found_undone, part_gone_from;
    // Undone, a unit's journal undone in this data folder alone, its part's folder (`ledger_folder`)
    // lost for good, on the clerk's word.
    bool unit_alone = false;
    // Undone, a part in `ledger_folder`, that folder back, whose unit's journal had been undone in
    // its data folder alone when that folder was given up as lost: nothing of the unit is on file
    // in either folder. The part undone on its own in another data folder's look (`data_folder`
    // set), or with its unit's journal, which goes with it.
    bool unit_undone_before = false;
    // Undone, a part undone alone because the clerk asked it (UndoAlone).
    bool undone_on_request = false;
    // Undone, a part in `ledger_folder`, that folder back, whose unit's journal in `data_folder` had
    // been let go as committed when that folder was given up as lost ("JOURNAL LET GO"): the part
    // was finished (cleared), not undone, and the work is whole in both folders.
    bool finished_after_let_go = false;
    // Undone, a committed unit's journal let go: its work is whole in this data folder, but its
    // part was found undone in its ledger folder (`ledger_folder`) from elsewhere (on the clerk's
    // word at another yard's start that this data folder was lost for good, or by a copy's start):
    // the ledger folder lost the posting.
    bool posting_lost = false;
    // Waiting, a unit's journal marked committed: its work is whole, and only its part is still
    // to be cleared. It keeps no unit off its files, nor a report from reading them.
    bool committed = false;
    // Waiting for a folder that is not to be found, or not the one: what the clerk may have done
    // on its word where that folder is lost for good (`alone_path`: the journal, as the system
    // names it), and whether a folder is at the path it names (another one: no identity file, or
    // another folder's).
    AloneOffer may_undo_alone = AloneOffer::None;
    std::string alone_path;
    bool folder_at_path = false;
};

struct Recovery {
    std::vector<JournalOutcome> journals;

    void Add(Recovery more);
    // Whether a journal that waits or was refused names the file at path (or waits for every
    // file of its folder).
    const JournalOutcome* Blocking(const std::string& path) const;
    bool Waits() const;
};

// The looks over a program's folders (recovery/journal_recovery.cpp).

// At the start of a program, before any form loads, in every folder the program writes
// (FoldersWrittenBy): removes the temporary files of whole-file replacements whose writer is
// gone, rolls back the hot journals, and tells the clerk, once, what was undone and what waits.
// A journal that waits for a moment only (another program rolls it back, or holds one of its
// files for its own save) is looked at again for a while first. The journals it found that stay
// (waiting or not used), as they were before the clerk answered its questions: the program's
// first forms look again before they read a file one of them names.
Recovery RollBackAtStart(const std::string& data_folder);

// Before a program that only reads walks the files of the data folder (a report run): rolls
// back the journals that programs stopped since its start left, as a start does, and tells the
// clerk. False, with the clerk told which journal, when one waits or was not used there: its
// files may be half written, and the run must not go on. False too, the clerk told, where the
// data folder the program was started in is not at its path any more.
bool ReadyToRead(const std::string& data_folder);

// Whether the data folder the program was started in is at its path (started_folder.h): false,
// the clerk told which folder and what to do, where another folder or none is there now. For a
// run that holds files of the folder before it reads them (a report run, before its holds).
bool DataFolderThere(const std::string& data_folder);

// Who reads files that a journal which cannot be dealt with now names, for what the clerk is told
// in place of anything read from them: a running screen, which loads nothing from them; or a
// program's start, whose first forms read them, and which ends there.
enum class Reader { Screen, Start };

// What a running program may do with files it is about to read (LookBeforeReading).
struct ReadLook {
    enum class Kind {
        Clear,   // no journal of a program gone names the files: they hold what was saved
        Undone,  // such work was undone first (the clerk told, as at a start): they hold what was
                 // saved now
        Waits,   // such work names them and cannot be undone now: `title` and `text` are told in
                 // place of anything read from them, and nothing is loaded or written
    };
    Kind kind = Kind::Clear;
    std::string title, text;
    // Waits: not for work that waits, but for another program that was saving over the files,
    // or kept saving over them (or around them) each time they were read: in a moment they may
    // be read whole.
    bool saving = false;
    // Waits: not for work that waits, but because the data folder the program was started in is
    // not at its path (started_folder.h), as this says: what the clerk typed to ask for the read is
    // kept, to ask again once the folder is back.
    std::shared_ptr<const DataFolderMissing> folder_missing;
    bool waits() const { return kind == Kind::Waits; }
};

// Before a running program reads files whose figures a screen shows or a save relies on (a
// look-up by key, a pick list, a list of open records, the records a check or a run reads): a
// program stopped in the middle of its save (a workstation gone) may have left them half
// written. Rolls back the hot journals of the data folder and of the folders of `files` (the
// ledger folder, where one lies there) as a start does and tells the clerk what was undone, as a
// start does, but asks nothing (whether a folder is lost for good is a start's question); a
// journal that names the files and cannot be undone now makes it Waits. A program alive inside
// its save is never rolled back. The data folder the program was started in, no longer at its
// path, makes it Waits too, with nothing looked at or read (`folder_missing`).
//
// Cheap where no program stopped: each folder's last look is remembered (its identity, its change
// time to the nanosecond, and the journals then in it with a live writer), and a folder whose
// change time has not moved, whose journals' writers all still hold their byte, and where no
// journal that stays names the files, is not listed again. A folder is listed again at every look
// until a listing is made at least kFolderChangeMargin after this workstation first saw its change
// time, by its own monotonic clock: a change in the same tick of a coarse time stamp leaves the
// time as it was, and a file server's clock need not agree with this workstation's.
// `files` are paths, their names matched without regard to case as the data folder's are.
// `reader`: who is told, where the work waits.
ReadLook LookBeforeReading(const std::vector<std::string>& files, const std::string& data_folder,
                           Reader reader = Reader::Screen);

// Reads as `read` does, with a look before it and one after it: a program that stopped in its save
// while the files were being read (its hold waited out by the read's open) had left them half
// written, and they are read again once its work is undone; so they are where the look after the
// read finds another journal alive than the look before it did. A running program's save whose
// holds let reads in (the customer payment's lot files are held against writers only), or a read
// that opens one file after another, may see part of a commit over the files: a commit under way
// over them at a look is waited for before the read, and a read that a commit over them overlapped
// (the stamp of its journal moved and its file marks name one of them, journal_stamp.h) is made
// again. A commit over other files, under way or made meanwhile, neither delays the read nor has
// it made again. Where what was written meanwhile cannot be told (a journal made or removed in
// the folder meanwhile, its change time moved; a program ended; a writer of an earlier version),
// the read is made again: that is cheap. A read made again pauses first (PauseBetweenTries), and
// reads are made again within kHeldFileWait of the first (the second whatever the first took).
// Waits: what `read` read is not to be shown or used: work over the files that cannot be undone
// now, a commit over them that did not end in time, or reads overlapped every time until the wait
// was over (`saving`); `reader` says who is told.
ReadLook LookedRead(const std::vector<std::string>& files, const std::string& data_folder,
                    const std::function<void()>& read, Reader reader = Reader::Screen);
// The same for a read whose files are known only once it has been made (a program's first forms,
// whose loads open what they need): `files_read` says, after each read, the paths it opened. Only
// those are judged after it, and waited for before it is made again.
ReadLook LookedReadOfWhatItOpens(const std::string& data_folder, const std::function<void()>& read,
                                 const std::function<std::vector<std::string>()>& files_read,
                                 Reader reader = Reader::Start);

// For the tests: how long after this workstation first saw a folder's change time a listing of it
// is trusted (3 s by default), how many looks have listed a folder since the program started, and
// folders' change times as a file server would give them (coarse, or behind this workstation's
// clock; none: as the file system gives them).
void SetFolderChangeMargin(std::chrono::nanoseconds margin);
uint64_t FolderListings();
void SetFolderTimeAsServed(std::function<struct timespec(const struct timespec&)> served);

// The data folder and the ledger folder its LEDGRPOS.DAT names, when there is one, each once.
std::vector<std::string> FoldersWrittenBy(const std::string& data_folder);

// What the clerk is told (recovery/messages.cpp).

// The messages that tell the clerk what the recovery found, one a kind (none when nothing):
// title and text.
std::vector<std::pair<std::string, std::string>> RecoveryMessages(const Recovery& recovery);
// Shows them. A journal that waits for a folder that is not to be found, or not the one, is told
// with a question, No the default: where the clerk answers that the folder is lost for good, what
// the offer says is done (UndoAlone), and what was done is told.
void ShowRecovery(const Recovery& recovery);
// What a running program tells the clerk in place of anything read where files were read again
// until the read's wait was over, and each time another program had saved over them (`written`),
// or saved, stopped or ended in their folder, meanwhile: to try again in a moment.
ReadLook NeverReadWhole(const std::vector<std::string>& files, Reader reader, bool written);
// The run-time error 70 that refuses a unit of work over the files of a journal that waits or
// was refused, naming the journal.
[[noreturn]] void RaiseBlockedByJournal(const JournalOutcome& journal);

// The dispatcher (recovery/journal_dispatch.cpp).

// Rolls back every hot journal in folder, deletes the journals and unnamed journal files that
// programs gone left and that hold no unit, and says what it found of each journal that held a
// unit. A rollback that fails part-way, and a failed read of a journal, raise their run-time
// error and leave that journal to be rolled back again.
// `data_folder` is the data folder of the program that looks (the folder itself when not
// given): a part whose unit's journal lies there is rolled back with that journal, whole.
Recovery RecoverJournals(const std::string& folder, const std::string& data_folder = "");

// A journal that waits for a folder lost for good (`may_undo_alone`), dealt with in its own folder
// alone. A part is undone there, as a start of another data folder undoes one whose unit's journal
// it can read: its files put back, and the part kept as a record with no files, so that its data
// folder, should it come back, knows what became of it. A unit's journal has this data folder's
// files put back, and goes. A committed unit's journal goes. Looked at again under its lock first:
// nothing is done where it no longer waits for that folder.
Recovery UndoAlone(const JournalOutcome& waiting);
// For the tests: RecoverJournals' work on one journal file that the caller opened earlier (fd,
// read/write), as a start that was slow to take its lock would do it.
Recovery RecoverOpenedJournal(const std::string& folder, const std::string& name, int fd);

}  // namespace corvane

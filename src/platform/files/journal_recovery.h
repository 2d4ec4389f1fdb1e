#pragma once
// The recovering side of the rollback journal (journal.h writes it): finding the journals that
// programs gone left in a folder, checking them, and rolling them back.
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

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane {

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
    // Undone, a unit's journal: the folder of its part, which was not this journal's to undo (the
    // data folder is a copy of the one that wrote it, or the part was removed by other means).
    std::string part_left_in;
    // Undone, a part undone alone because the clerk asked it (UndoWaitingPart).
    bool undone_on_request = false;
    // Waiting, a part whose data folder (`data_folder`) is not to be found, or not the one: the
    // clerk may have it undone in its folder (`ledger_folder`) alone, where that data folder is
    // lost for good. `part_path`: the part, as the system names it.
    bool may_undo_alone = false;
    std::string part_path;
};

struct Recovery {
    std::vector<JournalOutcome> journals;

    void Add(Recovery more);
    // Whether a journal that waits or was refused names the file at path (or waits for every
    // file of its folder).
    const JournalOutcome* Blocking(const std::string& path) const;
    bool Waits() const;
};

// Rolls back every hot journal in folder, deletes the journals and unnamed journal files that
// programs gone left and that hold no unit, and says what it found of each journal that held a
// unit. A rollback that fails part-way, and a failed read of a journal, raise their run-time
// error and leave that journal to be rolled back again.
// `data_folder` is the data folder of the program that looks (the folder itself when not
// given): a part whose unit's journal lies there is rolled back with that journal, whole.
Recovery RecoverJournals(const std::string& folder, const std::string& data_folder = "");

// The messages that tell the clerk what the recovery found, one a kind (none when nothing):
// title and text.
std::vector<std::pair<std::string, std::string>> RecoveryMessages(const Recovery& recovery);
// Shows them. A part that waits for a data folder that is not to be found is told with a
// question: where the clerk answers that the folder is lost for good, the part is undone in its
// folder alone (UndoWaitingPart), and what was undone is told.
void ShowRecovery(const Recovery& recovery);
// A part that waits for its data folder (`may_undo_alone`), undone in its folder alone, as a start
// of another data folder undoes one whose unit's journal it can read: its files put back, and the
// part kept as a record with no files, which that unit's journal's rollback removes should the
// folder come back. Looked at again under its lock first: nothing is done where it no longer
// waits for that folder.
Recovery UndoWaitingPart(const JournalOutcome& waiting);
// The run-time error 70 that refuses a unit of work over the files of a journal that waits or
// was refused, naming the journal.
[[noreturn]] void RaiseBlockedByJournal(const JournalOutcome& journal);

// At the start of a program, before any form loads, in every folder the program writes
// (FoldersWrittenBy): removes the temporary files of whole-file replacements whose writer is
// gone, rolls back the hot journals, and tells the clerk, once, what was undone and what waits.
// A journal that waits for a moment only (another program rolls it back, or holds one of its
// files for its own save) is looked at again for a while first.
void RollBackAtStart(const std::string& data_folder);

// Before a program that only reads walks the files of the data folder (a report run): rolls
// back the journals that programs stopped since its start left, as a start does, and tells the
// clerk. False, with the clerk told which journal, when one waits or was not used there: its
// files may be half written, and the run must not go on.
bool ReadyToRead(const std::string& data_folder);

// What a running program does with a verdict on files it has read (an index that does not match
// its master, a number already on file), once it has looked for the work of programs stopped in
// the middle of writing them (LookBeforeVerdict).
struct BeforeVerdict {
    enum class Kind {
        Stands,     // no journal of a program gone names the files: they hold what was saved
        ReadAgain,  // such work was undone (the clerk told, as at a start): read them and judge again
        Waits,      // such work names them and cannot be undone now: `title` and `text` are told in
                    // place of the verdict, and nothing is loaded or written
    };
    Kind kind = Kind::Stands;
    std::string title, text;
};

// Before a running program tells the clerk that files are damaged, or refuses what was typed on
// what they hold: a program stopped in the middle of its save (a workstation gone) may have left
// them half written. Rolls back the hot journals of the data folder and of the folders of `files`
// (the ledger folder, where one lies there) as a start does, and tells the clerk what was undone,
// as a start does. A listing of those folders where no program stopped: called only once a check
// has failed, never on every key.
BeforeVerdict LookBeforeVerdict(const std::vector<std::string>& files, const std::string& data_folder);

// Whether the folder holds a journal of a program gone that still holds work (a unit, or a part
// with files to undo, or one that was not used), or one this user cannot open.
bool WorkWaitsIn(const std::string& folder);

// The data folder and the ledger folder its LEDGRPOS.DAT names, when there is one, each once.
std::vector<std::string> FoldersWrittenBy(const std::string& data_folder);

// For the tests: RecoverJournals' work on one journal file that the caller opened earlier (fd,
// read/write), as a start that was slow to take its lock would do it.
Recovery RecoverOpenedJournal(const std::string& folder, const std::string& name, int fd);

}  // namespace corvane

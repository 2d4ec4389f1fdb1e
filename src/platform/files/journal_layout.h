#pragma once
// The rollback journal's layout: what the commit writes (journal.h) and the recovery reads back
// (journal_recovery.h).
//
// A unit's files may lie in two folders, the data folder and the ledger folder its LEDGRPOS.DAT
// names, which other data folders may name too. Each folder's part of a unit is journalled in
// that folder, beside the files it covers: the unit's journal in the folder of its first file,
// and a part journal in the ledger folder. The unit's journal decides for both: it names its
// part and the part names it, so that both are undone or neither, and a copy of one folder never
// reaches the other. A part is removed as done only on the word of its unit's journal that the
// unit committed: the commit marks the unit's journal committed, clears its part and syncs it,
// and only then clears the unit's journal or lets it go (journal.h).
//
// A journal file holds records one after another from offset 0. A record:
//   "CVJRNL05" ("CVJDONE5" on the first record of a unit's journal once the unit committed),
//   u64 the record's whole length, u64 the unit's number in its program,
//   u64 u64      the unit's identity (random, the same in every journal of the unit),
//   u32 + bytes  what the unit is, as the clerk knows it,
//   u8           its role: 0 the unit's journal, 1 a part of a unit whose journal lies elsewhere
//   the unit's journal: u32 how many parts (none or one: a unit writes in one folder besides its
//                own), each u8 (1: its part was written before the record), then its link;
//   a part:      the link to the unit's journal;
//   a link:      u32 + bytes the folder, from the naming journal's folder (JournalLinkFolder);
//                u32 + bytes the same folder by its absolute path; u64 u64 the identity that
//                folder carries (folder_identity.h); u32 + bytes the journal's name in it
//   u32          how many files, and for each:
//     u8           0 (the file lies in the journal's folder)
//     u32 + bytes  its name in that folder (a plain name: no "/", not "." or "..")
//     i64          its length before the unit (-1: the unit created it)
//     i64          the length the commit gives it (-1: a note of a file the unit's hold created,
//                  not written)
//     i64          the least length the unit cut it to (its length before, when not cut)
//     u32          how many runs of old bytes, each u64 offset, u64 size, the bytes
//     u32          how many runs of bytes the commit writes, each u64 offset, u64 size, then a
//                  u64 sum of each of its pieces (JournalPieces)
//   u64 the checksum of the record after its mark up to here (JournalSum), "CVJEND05".
// Numbers are little-endian. A record is followed only by a record of the same unit that
// supersedes it: the note of the files a unit's holds created grows a record at a time, the
// commit's journal follows the last note, and a part undone while its unit's journal waits gets
// a last record with no files. So every record is written where nothing of the unit lies yet,
// and a torn record leaves the last whole one standing. The journal is the last whole record of
// the unit that starts at offset 0; a cleared journal has NULs there. The commit point of a unit
// with a part is the committed mark written over the first record's mark (8 bytes in the first
// sector: whole or not at all); of a unit without one, the journal's clearing.
//
// Journals of earlier versions are read so that a start can roll them back where they meet the
// recovery's rules (journal_recovery.h): mark 04 is laid out as 05 but for its links (a folder
// only, relative only where one folder lies inside the other, with no identity) and its checksum
// (from the record's first byte), and never marked committed; mark 03 names each file in the
// journal's folder or (a folder byte of 1) in the ledger folder that the LEDGRPOS.DAT of the
// journal's folder names, and has no identity, role or parts; marks 01 and 02 hold one record
// that names each file by its absolute path, device and inode, and keep no sums.
#include <sys/types.h>
#include <sys/uio.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/folder_identity.h"

namespace corvane {

// The checksum of a journal record, and of each piece of the bytes a commit writes: four lanes
// over 32-byte blocks, then the bytes left over one at a time, then the length. A close's
// journal holds megabytes: a byte at a time would cost milliseconds.
class JournalSum {
public:
    void Add(const char* data, size_t n);
    uint64_t Value() const;

private:
    void Mix(const char* block);

    uint64_t lanes_[4] = {1469598103934665603ull, 1469598103934665603ull ^ 1, 1469598103934665603ull ^ 2,
                          1469598103934665603ull ^ 3};
    char block_[32] = {};
    size_t held_ = 0;
    uint64_t total_ = 0;
};

uint64_t JournalChecksum(const char* data, size_t n);

// The pieces of a run of written bytes whose sums a journal keeps: the run cut at every multiple
// of kJournalPiece (a disk writes a sector whole or not at all, so a torn write leaves each
// piece old or new) and at the file's old length. fn(offset, size) for each, in order.
inline constexpr int64_t kJournalPiece = 512;
void ForEachJournalPiece(int64_t offset, int64_t size, int64_t old_length,
                         const std::function<void(int64_t offset, int64_t size)>& fn);
// How many pieces ForEachJournalPiece gives, worked out without walking them.
uint64_t JournalPieceCount(int64_t offset, int64_t size, int64_t old_length);

// The most a journal may hold: a longer one is not written, and one whose header says more is
// not read.
inline constexpr uint64_t kMaxJournalBytes = uint64_t{1} << 30;

// The folders a journal's files may lie in: its own, and (only in journals of mark 03) the
// ledger folder its folder's settings name.
enum class JournalFolder : uint8_t { Own = 0, Ledger = 1 };

// A journal of another folder that a record names: the unit's journal names its part, a part
// names the unit's journal.
struct JournalLink {
    std::string folder;    // from the naming journal's folder (JournalLinkFolder)
    std::string absolute;  // mark 05: the same folder by its absolute path
    FolderIdentity folder_identity{};  // mark 05: the identity the folder carries; zero: unknown
    std::string name;
    bool written = false;  // the unit's journal: the part's commit record was whole before it
};

// One file of a journal.
struct JournalEntry {
    JournalFolder folder = JournalFolder::Own;
    std::string name;
    int64_t old_length = -1;  // -1: the unit created it
    int64_t new_length = -1;  // -1: only noted as created
    int64_t shortest = 0;
    // A run of the file's bytes (memory kept elsewhere: the journal read, or the unit's pages).
    struct Bytes {
        int64_t offset = 0;
        const char* data = nullptr;
        size_t size = 0;
    };
    std::vector<Bytes> old;  // the old bytes of what the commit overwrites or cuts away
    struct Written {
        int64_t offset = 0;
        int64_t size = 0;
        std::vector<uint64_t> sums;  // one a piece
    };
    std::vector<Written> written;  // what the commit writes
    // Journals of earlier versions: the file's absolute path, device and inode.
    std::string path;
    uint64_t dev = 0;
    uint64_t ino = 0;
};

// Builds the written runs of a file from its bytes as the commit writes them, given in order of
// offset, with the sums of their pieces.
class WrittenRuns {
public:
    explicit WrittenRuns(int64_t old_length) : old_length_(old_length) {}
    void Add(int64_t offset, const char* data, size_t n);
    std::vector<JournalEntry::Written> Take();

private:
    int64_t old_length_;
    std::vector<JournalEntry::Written> runs_;
    JournalSum piece_;
    int64_t piece_end_ = 0;  // where the piece being summed ends
};

struct JournalContents {
    int mark = 5;           // 1 to 4: an earlier version's journal
    uint64_t unit = 0;      // the unit's number in its program
    std::array<uint64_t, 2> identity{};  // the same in every journal of the unit (mark 4)
    std::string what;       // what the unit is, as the clerk knows it
    enum class Role : uint8_t { Unit = 0, Part = 1 };
    Role role = Role::Unit;
    std::vector<JournalLink> parts;  // Unit: the parts of it in other folders
    JournalLink unit_journal;        // Part: the unit's journal
    std::vector<JournalEntry> files;
    // A unit's journal (mark 05) whose unit committed: its part may still have to be cleared.
    bool committed = false;
    // Whether any file, or a part written before it, is more than a note of a file the unit's
    // hold created: such a journal was left before any data write.
    bool WritesData() const;
    // Whether a record of the same unit (read after this one) may supersede it.
    bool SameUnit(const JournalContents& other) const;
};

// A folder as a journal in `from` names it (JournalLink::folder): down from it by plain names
// when `to` lies inside it, up from it by "../" when it lies inside `to`; with `one_tree` (both
// lie on one file system under a folder of it), up to the folder that holds both and down from
// there; else `to` itself. Both are absolute folders as the system names them, ending in "/". A
// copy of a tree that holds both folders so names its own.
std::string JournalLinkFolder(const std::string& from, const std::string& to, bool one_tree);
// The folder a link names, from the folder of the journal that names it (ending in "/"), or ""
// when the text is no folder a journal names: up by "../" and then down by plain names (either
// may be missing, not both), or an absolute path with no "." or ".." in it; each name followed by
// "/".
std::string ResolveJournalLinkFolder(const std::string& from, const std::string& text);

// The first bytes of a unit's journal once its unit committed (written over its mark). A first
// record whose mark is a mix of the two (the committed mark torn by a power loss) is read as the
// unit's journal, not committed.
inline constexpr char kJournalCommittedMark[8] = {'C', 'V', 'J', 'D', 'O', 'N', 'E', '5'};

// A record ready to be written: its fields in one piece of memory and the whole record in order
// as pieces of that and of the old bytes where they are kept, so that megabytes of old bytes are
// neither copied nor held twice.
struct JournalImage {
    std::string fields;
    std::vector<iovec> pieces;
    size_t size = 0;
};
// The record of a journal of mark 05 (the contents' mark and committed are not looked at).
void BuildJournalRecord(const JournalContents& contents, JournalImage& out);

// What a journal file holds, as read back.
struct ReadJournal {
    enum class Kind {
        Nothing,  // empty, cleared, or never whole: no data write can have begun under it
        Unit,     // a unit's journal (contents)
        Refused,  // whole, but against the rules (why): it is not applied
    };
    Kind kind = Kind::Nothing;
    JournalContents contents;  // its old bytes point into `record`
    std::string why;
    std::shared_ptr<const std::string> record;  // the record that holds the unit, as read
    int64_t end = 0;  // where the last whole record of the unit ends: a later record goes there
};

// Reads the journal through read(offset, n, out): out gets up to n bytes at offset (fewer at
// the end of the file); false with errno on a failed read, which ReadJournalRecords passes on
// as false, having read no more. Never reads past a record's length nor more than
// kMaxJournalBytes in all.
using JournalReader = std::function<bool(int64_t offset, size_t n, std::string& out)>;
bool ReadJournalRecords(const JournalReader& read, ReadJournal& out);

// A name or text a journal gives, as a message shows it: its control bytes as "?", and cut to
// `most` bytes ("..."), so that a crafted name cannot garble or flood a message box.
std::string ShownJournalText(const std::string& text, size_t most = 64);

// Whether name is a plain file name a journal may give: no "/", not "." or "..", no NUL, not
// empty, at most 255 bytes.
bool IsPlainFileName(const std::string& name);

}  // namespace corvane

#pragma once
// The rollback journal's layout: what the commit writes (journal.h) and the recovery reads back
// (journal_recovery.h).
//
// A journal file holds records one after another from offset 0. A record:
//   "CVJRNL03", u64 the record's whole length, u64 the unit's number in its program,
//   u32 + bytes  what the unit is, as the clerk knows it,
//   u32          how many files, and for each:
//     u8           its folder: 0 the journal's own, 1 the ledger folder that the LEDGRPOS.DAT
//                  of the journal's folder names
//     u32 + bytes  its name in that folder (a plain name: no "/", not "." or "..")
//     i64          its length before the unit (-1: the unit created it)
//     i64          the length the commit gives it (-1: a note of a file the unit's hold created,
//                  not written)
//     i64          the least length the unit cut it to (its length before, when not cut)
//     u32          how many runs of old bytes, each u64 offset, u64 size, the bytes
//     u32          how many runs of bytes the commit writes, each u64 offset, u64 size, then a
//                  u64 sum of each of its pieces (JournalPieces)
//   u64 the checksum of the record before it (JournalSum), "CVJEND03".
// Numbers are little-endian. A record is followed only by a record of the same unit that
// supersedes it: the note of the files a unit's holds created grows a record at a time, and
// the commit's journal follows the last note. So every record is written where nothing of the
// unit lies yet, and a torn record leaves the last whole one standing. The journal is the last
// whole record of the unit that starts at offset 0; a cleared journal has NULs there.
//
// Journals of earlier versions (marks 01 and 02) hold one record that names each file by its
// absolute path, device and inode, and keep no sums; they are read so that a start can roll
// them back where they meet the recovery's rules (journal_recovery.h).
#include <sys/types.h>
#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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

// The most a journal may hold: a longer one is not written, and one whose header says more is
// not read.
inline constexpr uint64_t kMaxJournalBytes = uint64_t{1} << 30;

// The folders a journal's files may lie in.
enum class JournalFolder : uint8_t { Own = 0, Ledger = 1 };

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
    int mark = 3;           // 1 and 2: an earlier version's journal
    uint64_t unit = 0;      // the unit's number in its program
    std::string what;       // what the unit is, as the clerk knows it
    std::vector<JournalEntry> files;
    // Whether any file is more than a note of a file the unit's hold created: such a journal
    // was left before any data write.
    bool WritesData() const;
};

// A record ready to be written: its fields in one piece of memory and the whole record in order
// as pieces of that and of the old bytes where they are kept, so that megabytes of old bytes are
// neither copied nor held twice.
struct JournalImage {
    std::string fields;
    std::vector<iovec> pieces;
    size_t size = 0;
};
void BuildJournalRecord(uint64_t unit, const std::string& what, const std::vector<JournalEntry>& files,
                        JournalImage& out);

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
};

// Reads the journal through read(offset, n, out): out gets up to n bytes at offset (fewer at
// the end of the file); false with errno on a failed read, which ReadJournalRecords passes on
// as false, having read no more. Never reads past a record's length nor more than
// kMaxJournalBytes in all.
using JournalReader = std::function<bool(int64_t offset, size_t n, std::string& out)>;
bool ReadJournalRecords(const JournalReader& read, ReadJournal& out);

// Whether name is a plain file name a journal may give: no "/", not "." or "..", no NUL, not
// empty, at most 255 bytes.
bool IsPlainFileName(const std::string& name);

}  // namespace corvane

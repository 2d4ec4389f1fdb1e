// A yard's journal takes one edition's lines: a posting in either format into a journal of the
// other format's lines, or of no whole number of its own, is refused with the reason in a
// message box and error 70, and every ledger file stays as it was; within a save's unit of work
// the save's own writes go too, and the programs' traps end or leave the operation.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/ledger/journal_posting.h"
#include "common/ledger_fixture.h"
#include "common/records/unit_of_work.h"
#include "common/trap/error_action.h"
#include "common/trap/error_trap.h"
#include "platform/files/record_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using namespace corvane::testing;

const char* kIeee41 = "00 00 24 42";  // Single 41, as the ledger edition's header holds it
const char* kMbf41 = "00 00 24 86";   // the same count in MBF, as the Quicken edition's holds it

enum class Format { Current, Older };

// A posting of one line in the format, as the callers pass it.
void Post(Format format, const std::string& data) {
    std::string name = "JOE VENDOR";
    double cash = 0;
    float check_line = 0;
    const std::string batch = Batch({{"410000", "D", 100}, {"400000", "C", 100}});
    if (format == Format::Current)
        PostLedgerBatch(data, batch, "A/P", "03-31-11", "A", "T1", name, "", cash, check_line);
    else
        PostLedgerBatchMBF(data, batch, "A/R", "03-31-11", "", "INV1", name, "LOT 1", cash);
}

std::string Misfit(Format format, const std::string& data) {
    return format == Format::Current ? LedgerJournalMisfit(data) : LedgerJournalMisfitMBF(data);
}

std::map<std::string, std::string> LedgerFiles(const LedgerFolders& f) {
    std::map<std::string, std::string> files;
    for (const char* name : {"GENJRNL.DAT", "CHECKBAL.DAT", "CHECKPTR.DAT", "CHECKREC.DAT"}) files[name] = f.Ledger(name);
    return files;
}

struct Misfitting {
    const char* what;
    Format posting;
    int line_length;      // of the journal the fixture writes (header and 40 lines)
    const char* count;    // its header's line count bytes
    int extra_bytes;      // bytes after the last line
    const char* reason;   // what the clerk is told after the program's lines
};

const Misfitting kMisfits[] = {
    {"a Quicken close into the ledger edition's journal", Format::Older, 165, kIeee41, 0,
     "cannot take this program's older 160-byte lines of the Quicken edition: it holds the 165-byte lines of the "
     "ledger edition"},
    {"a ledger posting into the Quicken edition's journal", Format::Current, 160, kMbf41, 0,
     "cannot take this program's 165-byte lines of the ledger edition: it holds the older 160-byte lines of the "
     "Quicken edition"},
    {"a ledger posting into a journal of its lines and a stray byte", Format::Current, 165, kIeee41, 1,
     "cannot take this program's 165-byte lines of the ledger edition: its 6766 bytes are no whole number of "
     "165-byte lines"},
    {"a Quicken close into a journal of its lines whose header counts no whole line", Format::Older, 160,
     "00 00 25 86", 0,
     "cannot take this program's older 160-byte lines of the Quicken edition: the line count of its header (bytes 1 "
     "to 4) is no whole number of lines"},
    {"a ledger posting into a journal whose header counts below 0", Format::Current, 165, "00 00 24 c2", 0,
     "cannot take this program's 165-byte lines of the ledger edition: the line count of its header (bytes 1 to 4) "
     "is no whole number of lines"},
};

TEST(JournalOfOneEdition, APostingIntoAJournalThatCannotTakeItsLinesIsRefusedWithNothingWritten) {
    for (const Misfitting& c : kMisfits) {
        JournalFixture f(c.line_length, Hex(c.count));
        if (c.extra_bytes > 0) f.Ledger("GENJRNL.DAT", f.Ledger("GENJRNL.DAT") + std::string(c.extra_bytes, 'X'));
        const auto before = LedgerFiles(f);
        const std::string journal = f.ledger + "GENJRNL.DAT";
        EXPECT_EQ(Misfit(c.posting, f.data), "the general journal " + journal + " " + c.reason) << c.what;

        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(mb::OK);
        EXPECT_EQ(RaisedError([&] { Post(c.posting, f.data); }), err::PermissionDenied) << c.what;
        ASSERT_EQ(boxes.shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes.shown()[0].title, "GENERAL JOURNAL");
        EXPECT_EQ(boxes.shown()[0].style, mb::Refusal);
        EXPECT_EQ(boxes.shown()[0].prompt, "Err....The general journal " + journal + " " + c.reason +
                                               ". A yard runs one edition, and its journal takes that edition's "
                                               "lines only. Nothing was written !!")
            << c.what;
        EXPECT_EQ(LedgerFiles(f), before) << c.what;
        EXPECT_FALSE(Exists(f.ledger + "MOYRMNMX.DAT")) << c.what;
    }
}

// What each format takes: its own lines, a header that counts more lines than the file holds
// (the count is where the next line goes), a header counting no line, and a new journal.
TEST(JournalOfOneEdition, EachFormatTakesItsOwnJournalAndANewOne) {
    struct Case {
        const char* what;
        Format posting;
        int line_length;
        std::string header;
        bool header_alone;  // the journal is its header and nothing else
        int64_t next_line;
    } cases[] = {
        {"the ledger edition's journal", Format::Current, 165, Hex(kIeee41), false, 42},
        {"the Quicken edition's journal", Format::Older, 160, Hex(kMbf41), false, 42},
        {"a header counting lines past the file's end", Format::Current, 165, Hex(kIeee41), true, 42},
        {"the Quicken edition's header alone, counting no line", Format::Older, 160, std::string(4, '\0'), true, 2},
        {"the ledger edition's header alone, counting no line", Format::Current, 165, std::string(4, '\0'), true, 2},
    };
    for (const Case& c : cases) {
        JournalFixture f(c.line_length, c.header);
        if (c.header_alone) f.Ledger("GENJRNL.DAT", f.Ledger("GENJRNL.DAT").substr(0, c.line_length));
        EXPECT_EQ(Misfit(c.posting, f.data), "") << c.what;
        Post(c.posting, f.data);
        EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), static_cast<size_t>((c.next_line + 1) * c.line_length)) << c.what;
    }
    for (Format format : {Format::Current, Format::Older}) {
        JournalFixture f(format == Format::Current ? 165 : 160);
        std::filesystem::remove(f.ledger + "GENJRNL.DAT");
        EXPECT_EQ(Misfit(format, f.data), "");
        Post(format, f.data);
        EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), format == Format::Current ? 495u : 480u);
    }
    // A data folder whose ledger folder cannot be found has nothing to tell: the posting meets
    // the missing folder itself.
    LedgerFolders none;
    std::filesystem::remove_all(none.ledger);
    EXPECT_EQ(LedgerJournalMisfit(none.data), "");
    EXPECT_EQ(LedgerJournalMisfitMBF(none.data), "");
}

// A save that writes a file of its own and then posts (the ticket save, a vendor payment) holds
// every file first; the refused posting goes to the program's trap, the error trap ends the
// program, and the save's own write never reaches its file.
TEST(JournalOfOneEdition, ARefusedPostingInsideASaveLeavesTheSaveUnwritten) {
    JournalFixture f(160, Hex(kMbf41));
    const std::string own = f.data + "TICKET.DAT";
    WriteBytes(own, std::string(10, 'T'));
    const auto before = LedgerFiles(f);
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::OK);
    boxes.Answer(mb::OK);
    {
        UnitOfWork unit;
        std::vector<UnitFile> files = LedgerPostingFiles(f.data);
        files.push_back({own, 10});
        unit.HoldAll(files);
        EXPECT_THROW(RunGuarded(ErrorTrap, {[&] {
                                                RecordFile(own, 10, Access::ReadWrite, Share::Default).Put(1, "SAVED");
                                                ReserveLedgerLines(f.data, 2, "03-31-11");
                                                Post(Format::Current, f.data);
                                                unit.Commit();
                                            }}),
                     ProgramEnded);
    }
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[0].title, "GENERAL JOURNAL");
    EXPECT_EQ(boxes.shown()[1].prompt, "Permission Denied. You Must Abort!.");
    EXPECT_EQ(ReadBytes(own), std::string(10, 'T'));
    EXPECT_EQ(LedgerFiles(f), before);
}

// The period close's error-action table leaves the run after the refusal, whatever the answer.
TEST(JournalOfOneEdition, TheCloseTrapLeavesAfterARefusedPosting) {
    for (int answer : {mb::Yes, mb::No}) {
        JournalFixture f(165, Hex(kIeee41));
        const auto before = LedgerFiles(f);
        ScopedRecordingMessageBoxes boxes;
        boxes.Answer(mb::OK);
        boxes.Answer(answer);
        bool after = false;
        EXPECT_FALSE(RunGuarded(ErrorActionTrap, {[&] { Post(Format::Older, f.data); }, [&] { after = true; }}));
        EXPECT_FALSE(after);
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[1].prompt, "Permission Denied");
        EXPECT_EQ(LedgerFiles(f), before);
    }
}

}  // namespace
}  // namespace corvane

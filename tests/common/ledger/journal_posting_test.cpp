/*
 * Checks PostLedgerBatch, which turns a batch of account totals into 165-byte lines written to
 * GENJRNL.DAT after the count its header record holds, rewrites that header, adds one byte per
 * line to CHECKPTR.DAT and CHECKREC.DAT, changes the balance of a cash line's bank in
 * CHECKBAL.DAT, and notes each month's first and last line in MOYRMNMX.DAT. Each test starts a
 * fresh JournalFixture, builds a batch with Batch or AddLedgerAmount, posts it, and compares file
 * bytes with records laid out by Line165. It also checks the name, cash and CheckLineNo values the
 * posting hands back. Forked children stand in for a full disk and for two programs posting
 * together.
 */
#include "support/folder_bytes.h"
#include "common/ledger/journal_posting.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "common/trap/error_trap.h"
#include "common/ledger/journal_files.h"
#include "common/ledger/ledger_batch.h"
#include "common/ledger_fixture.h"
#include "platform/files/other_program.h"
#include "support/raised_error.h"
#include "support/try_again.h"
#include "support/yard_builder.h"
#include "platform/runtime/guarded.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The check line number each posting hands back.
float CheckLineNo = 0;

using namespace corvane::testing;

// Byte length of every journal record, the header record included, so record n starts at byte (n −
// 1) × 165 and a journal of 43 records is 7095 bytes.
constexpr int kLine = 165;

// A line of the current format, laid out from its record table.
struct Line165 {
    // Each field is either text, padded to its width by Bytes, or blank-separated hex pairs (date,
    // index, amount, cash) that Hex turns into bytes.
    std::string source, date, index, amount, side, reference, name, cash, kind, description;

    // Places each field at its 1-based position over a copy of the header: source fills bytes 1-8,
    // the eight-byte amount 17-24, the side byte 25, the 40-byte name 36-75 and the description
    // 96-135; the date goes in twice, at 9 and at 136.
    std::string Bytes(const std::string& header) const {
        std::string r = header;  // 76-79 and 145-165 come from the header as read
        Place(r, 1, Padded(source, 8));
        Place(r, 9, Hex(date));
        Place(r, 13, Hex(index));
        Place(r, 17, Hex(amount));
        Place(r, 25, side);
        Place(r, 26, Hex("00 00 00 00"));
        Place(r, 30, Padded(reference, 6));
        Place(r, 36, Padded(name, 40));
        Place(r, 80, Hex(cash));
        Place(r, 88, Padded(kind, 4));
        Place(r, 92, Hex("00 00 00 00"));
        Place(r, 96, Padded(description, 40));
        Place(r, 136, Hex(date));
        Place(r, 140, "N");
        Place(r, 141, Hex("00 00 00 00"));
        return r;
    }
};

const char* kMarch31 = "64 78 25 00";  // Julian day 2455652, 03-31-2011
// Eight zero bytes: the amount of a line whose debit and credit net to nothing, and the cash field
// of every line that is not the cash line.
const char* kZero8 = "00 00 00 00 00 00 00 00";
// The eight amount bytes of a 1500-cent total, which the cash out-parameter reads back as 15.0.
const char* k15 = "00 00 00 00 00 00 2e 40";

// With no cash account in the batch the posting writes ordinary lines only, leaves the bank
// balances alone, and hands back no cash amount and no check line.
TEST(JournalPosting, LinesWithoutCashAccount) {
    JournalFixture f;
    std::string balances = f.Ledger("CHECKBAL.DAT");
    // The NUL inside the name comes back as a blank, and that blanked name is what both lines
    // carry.
    std::string name = std::string("JOE") + '\0' + "VENDOR  ";
    // The incoming value is overwritten; with no cash line it comes back 0.
    double cash = -1;
    CheckLineNo = 99;  // a stale number from an earlier posting
    PostLedgerBatch(f.data, Batch({{"410000", "D", 1500}, {"400000", "C", 1500}}), "A/P",
                    "03-31-11", "B", "T1234", name, "GRAIN INVOICE # T1234", cash, CheckLineNo);

    EXPECT_EQ(name, "JOE VENDOR  ");
    EXPECT_EQ(cash, 0.0);
    // No cash line was posted, so the stale check line number is cleared rather than kept.
    EXPECT_EQ(CheckLineNo, 0.0f);
    // Index 4 is 410000's entry number in the fixture chart; the 400000 line below carries 3, its
    // own entry number.
    Line165 first{"A/P", kMarch31, "04 00 00 00", k15, "D", "T1234", "JOE VENDOR", kZero8, "",
                  "GRAIN INVOICE # T1234"};
    Line165 second = first;
    second.index = "03 00 00 00";
    second.side = "C";
    // The header said 41, so the two new lines land in records 42 and 43, in the batch's order.
    EXPECT_EQ(f.JournalRecord(42), first.Bytes(f.header));
    EXPECT_EQ(f.JournalRecord(43), second.Bytes(f.header));
    // The rewritten header record is a copy of the last line written, with only its first four
    // bytes replaced by the new count.
    std::string header = second.Bytes(f.header);
    Place(header, 1, Hex("00 00 2c 42"));  // LineCount 43
    EXPECT_EQ(f.JournalRecord(1), header);
    EXPECT_EQ(f.JournalRecord(41), Padded("OLD LINE 41", kLine));
    EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), 43u * kLine);

    // Each new line adds one byte to CHECKPTR.DAT and CHECKREC.DAT; a non-cash line adds a blank
    // to both.
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT"), std::string(41, 'A') + "  ");
    EXPECT_EQ(f.Ledger("CHECKREC.DAT"), std::string(43, ' '));
    EXPECT_EQ(f.Ledger("CHECKBAL.DAT"), balances);
    std::string ranges = f.Ledger("MOYRMNMX.DAT");
    // MOYRMNMX.DAT, absent before, now holds 751 four-byte records. The pairs in these tests fit m
    // = (year − 1980) × 12 + month, with the first line in record 2m and the last in 2m + 1: March
    // 2011 gives m = 375, so records 750 and 751.
    ASSERT_EQ(ranges.size(), 751u * 4);
    EXPECT_EQ(Record(ranges, 4, 750), Hex("00 00 28 42"));  // first line 42
    EXPECT_EQ(Record(ranges, 4, 751), Hex("00 00 2c 42"));  // last line 43
    // Months with no lines keep zero in both of their records.
    EXPECT_EQ(ranges.substr(0, 749 * 4), std::string(749 * 4, '\0'));
}

// Only the first entry on a cash account becomes the cash line, taking the check reference, the
// CHEK kind, the cash amount and the bank's balance change; the later cash account posts as an
// ordinary line.
TEST(JournalPosting, FirstCashEntryIsTheCashLine) {
    JournalFixture f;
    std::string balances = f.Ledger("CHECKBAL.DAT");
    std::string name = "JOE VENDOR";
    double cash = 0;
    // 110000 and 620000 are both cash accounts; only the first is the cash line. A small bank
    // letter counts as its capital.
    PostLedgerBatch(f.data,
                    Batch({{"500000", "D", 1500}, {"110000", "C", 1500}, {"620000", "D", 700}}),
                    "A/P", "03-31-11", "b", "T1234", name, "", cash, CheckLineNo);

    // cash comes back as the cash line's amount, 1500 cents as 15.0.
    EXPECT_EQ(cash, 15.0);
    // CheckLineNo is the journal line the cash line lands on: 500000 takes 42, then 110000 takes
    // 43.
    EXPECT_EQ(CheckLineNo, 43.0f);
    Line165 ordinary{"A/P", kMarch31, "05 00 00 00", k15, "D", "T1234", "JOE VENDOR", kZero8, "", ""};
    // The cash line's reference gets the bank letter appended, upper-cased from the b passed in,
    // its cash field repeats the amount, and its kind is CHEK; 110000 is chart entry 2.
    Line165 check{"A/P", kMarch31, "02 00 00 00", k15, "C", "T1234B", "JOE VENDOR", k15, "CHEK", ""};
    // 620000 is chart entry 37 and a cash account, yet as the second cash entry it gets no cash
    // field or kind; its amount is its 700 cents.
    Line165 later{"A/P", kMarch31, "25 00 00 00", "00 00 00 00 00 00 1c 40", "D", "T1234",
                  "JOE VENDOR", kZero8, "", ""};
    EXPECT_EQ(f.JournalRecord(42), ordinary.Bytes(f.header));
    EXPECT_EQ(f.JournalRecord(43), check.Bytes(f.header));
    EXPECT_EQ(f.JournalRecord(44), later.Bytes(f.header));
    // Only the cash line's byte in CHECKPTR.DAT takes the bank letter; the lines either side get
    // blanks.
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").substr(41), " B ");
    // CHECKREC.DAT marks the cash line with U and the other lines with blanks.
    EXPECT_EQ(f.Ledger("CHECKREC.DAT").substr(41), " U ");

    // Bank B (record 2): its kept Double as it was, the balance 200.50 - 15.00.
    std::string expected = balances;
    // Record 2 of the 16-byte balance records spans bytes 17-32; the kept Double is written back
    // there with the new balance after it.
    Place(expected, 17, Hex("00 00 00 00 00 00 00 40 00 00 00 00 00 30 67 40"));
    EXPECT_EQ(f.Ledger("CHECKBAL.DAT"), expected);
}

// Each case posts one account's debit and credit totals. The single line is on side D when debit
// minus credit is positive and on C otherwise, and its amount is the size of that difference: a
// credit of −400 gives D 4.00.
TEST(JournalPosting, NettingOfDebitsAndCredits) {
    struct Case {
        std::vector<std::tuple<const char*, const char*, int32_t>> adds;
        const char* side;
        const char* amount;
    } cases[] = {
        {{{"410000", "D", 1000}, {"410000", "C", 400}}, "D", "00 00 00 00 00 00 18 40"},  // 6.00
        {{{"410000", "D", 400}, {"410000", "C", 1000}}, "C", "00 00 00 00 00 00 18 40"},
        {{{"410000", "D", 500}, {"410000", "C", 500}}, "C", kZero8},
        {{{"410000", "D", 500}, {"410000", "D", -500}}, "C", kZero8},
        {{{"410000", "C", -400}}, "D", "00 00 00 00 00 00 10 40"},  // a negative credit: D 4.00
        {{{"999999", "D", 1500}}, "D", k15},                         // not in the chart
    };
    for (const Case& c : cases) {
        JournalFixture f;
        std::string batch;
        for (auto [account, side, cents] : c.adds) AddLedgerAmount(batch, account, side, cents);
        std::string name;
        double cash = 0;
        PostLedgerBatch(f.data, batch, "A/R", "03-31-11", "", "INV1", name, "LOT 1", cash, CheckLineNo);
        std::string line = f.JournalRecord(42);
        // The offsets are 0-based: 24 is byte 25 (the side), 16 starts the amount bytes 17-24, and
        // 12 the index at 13-16.
        EXPECT_EQ(line.substr(24, 1), c.side) << std::get<0>(c.adds[0]);
        EXPECT_EQ(line.substr(16, 8), Hex(c.amount)) << std::get<0>(c.adds[0]);
        // An account missing from the chart gets index 0; 410000 is entry 4.
        EXPECT_EQ(line.substr(12, 4), Hex(std::get<0>(c.adds[0]) == std::string("999999")
                                              ? "00 00 00 00"
                                              : "04 00 00 00"));
        // Record pads past the end with NULs, so this shows the single batch entry wrote a single
        // line.
        EXPECT_EQ(f.JournalRecord(43), std::string(kLine, '\0'));
    }
}

// A cash account whose debit and credit cancel still becomes the cash line, with a zero amount on
// the C side.
TEST(JournalPosting, CashEntryWithEqualDebitAndCredit) {
    JournalFixture f;
    std::string name;
    double cash = 0;
    PostLedgerBatch(f.data, Batch({{"110000", "D", 500}, {"110000", "C", 500}}), "A/P",
                    "03-31-11", "", "CHK9", name, "", cash, CheckLineNo);
    // An empty bank letter: the cash line's bank is A, its check pointer a blank.
    Line165 check{"A/P", kMarch31, "02 00 00 00", kZero8, "C", "CHK9", "", kZero8, "CHEK", ""};
    EXPECT_EQ(f.JournalRecord(42), check.Bytes(f.header));
    EXPECT_EQ(cash, 10.0);  // debit plus credit
    // The cash line is the only line posted, so it is 42.
    EXPECT_EQ(CheckLineNo, 42.0f);
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").substr(41), " ");
    EXPECT_EQ(f.Ledger("CHECKREC.DAT").substr(41), "U");
    // Bank A's balance stays at the fixture's 100.50, since the line's net amount is zero even
    // though cash reports 10.0.
    EXPECT_EQ(Record(f.Ledger("CHECKBAL.DAT"), 16, 1),
              Hex("00 00 00 00 00 00 f0 3f 00 00 00 00 00 20 59 40"));  // 1.0, 100.50
}

// Posts single lines in several months and follows the first and last line numbers recorded for
// each.
TEST(JournalPosting, MonthRangesOfTheJournal) {
    JournalFixture f;
    // A first-line number left from a journal the ledger has since emptied (99 > 41).
    std::string ranges(751 * 4, '\0');
    // Byte 749 × 4 + 1 starts record 750, March 2011's first-line record.
    Place(ranges, 749 * 4 + 1, Hex("00 00 c6 42"));
    f.Ledger("MOYRMNMX.DAT", ranges);
    std::string name;
    double cash = 0;
    auto post = [&](const char* date) {
        PostLedgerBatch(f.data, Batch({{"410000", "D", 100}}), "A/P", date, "", "R", name, "", cash, CheckLineNo);
    };
    post("03-31-11");
    // The stale 99 gives way to 42, and the last-line record, empty before, also gets 42.
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 750), Hex("00 00 28 42"));  // 42
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 751), Hex("00 00 28 42"));
    post("03-01-2011");  // the same month written with a four-digit year
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 750), Hex("00 00 28 42"));
    // Same month, so the first line stays 42 and only the last moves to 43.
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 751), Hex("00 00 2c 42"));  // 43
    EXPECT_EQ(f.JournalRecord(43).substr(8, 4), Hex("46 78 25 00"));           // 03-01-2011

    // Two-digit years take the day routines' century: 35 is 2035, 99 is 1999.
    post("01-15-35");
    // January 2035 is m = 55 × 12 + 1 = 661, so records 1322 and 1323.
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 1322), Hex("00 00 30 42"));  // 44
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 1323), Hex("00 00 30 42"));
    post("12-31-99");
    // December 1999 is m = 19 × 12 + 12 = 240; as that month's only line, 45 is its first line in
    // record 480.
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 480), Hex("00 00 34 42"));  // 45
}

// A batch with no entries writes no line and checks neither the date nor the bank letter, but it
// still clears cash and CheckLineNo.
TEST(JournalPosting, EmptyBatchRewritesOnlyTheHeader) {
    JournalFixture f;
    std::string journal = f.Ledger("GENJRNL.DAT");
    std::string name;
    double cash = 5;
    CheckLineNo = 7;
    PostLedgerBatch(f.data, "", "A/P", "not a date", "?", "R", name, "", cash, CheckLineNo);
    EXPECT_EQ(f.Ledger("GENJRNL.DAT"), journal);
    EXPECT_EQ(cash, 0.0);
    EXPECT_EQ(CheckLineNo, 0.0f);
    // No month record is needed, so the range file is not created.
    EXPECT_FALSE(Exists(f.ledger + "MOYRMNMX.DAT"));
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT"), std::string(41, 'A'));
}

// Each refused posting raises its run-time error before any ledger file changes, and before
// MOYRMNMX.DAT is first created.
TEST(JournalPosting, RefusalsLeaveEveryFileAsItWas) {
    struct Case {
        const char* what;
        std::string batch;
        const char* date;
        const char* bank;
        int error;
    } cases[] = {
        {"bank letter outside A-Z", Batch({{"410000", "D", 100}, {"110000", "C", 100}}),
         "03-31-11", "1", err::SubscriptOutOfRange},
        {"no date", Batch({{"410000", "D", 100}}), "31-03-11", "A", err::TypeMismatch},
        {"a date before 1980 has no month range", Batch({{"410000", "D", 100}}), "03-31-1975",
         "A", err::BadRecordNumber},
        {"debit minus credit beyond the Long range",
         Batch({{"410000", "D", 100}, {"400000", "D", 2147483647}, {"400000", "C", -2}}),
         "03-31-11", "A", err::Overflow},
    };
    // In the overflow case, 400000's debit of 2147483647 minus its credit of −2 is 2147483649,
    // past what a four-byte Long holds.
    for (const Case& c : cases) {
        JournalFixture f;
        std::map<std::string, std::string> before;
        // MOYRMNMX.DAT is not in the fixture, so it is checked by its absence instead.
        for (const char* file : {"GENJRNL.DAT", "CHECKBAL.DAT", "CHECKPTR.DAT", "CHECKREC.DAT"})
            before[file] = f.Ledger(file);
        std::string name;
        double cash = 0;
        // RaisedError runs the posting and returns the number of the run-time error it raised, for
        // comparison with the case's number.
        EXPECT_EQ(RaisedError([&] {
                      PostLedgerBatch(f.data, c.batch, "A/P", c.date, c.bank, "R", name, "", cash, CheckLineNo);
                  }),
                  c.error)
            << c.what;
        for (auto& [file, bytes] : before) EXPECT_EQ(f.Ledger(file), bytes) << c.what << " " << file;
        EXPECT_FALSE(Exists(f.ledger + "MOYRMNMX.DAT")) << c.what;
    }

    // A bank letter outside A-Z is refused only when there is a cash line to bank.
    JournalFixture f;
    std::string name;
    double cash = 0;
    PostLedgerBatch(f.data, Batch({{"410000", "D", 100}}), "A/P", "03-31-11", "1", "R", name, "",
                    cash, CheckLineNo);
    // The non-cash line was posted with bank letter 1, which extends CHECKPTR.DAT to 42 bytes.
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").size(), 42u);
}

// Under RunGuarded with ErrorTrap, the refused bank letter shows one Continue? box; answered Yes,
// the next step still runs, and the journal keeps its 41 records.
TEST(JournalPosting, BadBankLetterReachesTheCallersTrap) {
    JournalFixture f;
    ScopedRecordingMessageBoxes boxes;
    boxes.Answer(mb::Yes);
    std::string name;
    double cash = 0;
    bool after = false;
    RunGuarded(ErrorTrap, {[&] {
                               PostLedgerBatch(f.data, Batch({{"110000", "C", 100}}), "A/P",
                                               "03-31-11", "#", "R", name, "", cash, CheckLineNo);
                           },
                           [&] { after = true; }});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].prompt, "Subscript Out of Range. Continue?");
    EXPECT_TRUE(after);
    EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), 41u * kLine);
}

// With no journal and no check pointers the posting starts both files: the header becomes record 1
// with a count of 2, and the line becomes record 2.
TEST(JournalPosting, NewJournalStartsAfterItsHeader) {
    JournalFixture f;
    std::filesystem::remove(f.ledger + "GENJRNL.DAT");
    std::filesystem::remove(f.ledger + "CHECKPTR.DAT");
    std::string name;
    double cash = 0;
    PostLedgerBatch(f.data, Batch({{"410000", "D", 100}}), "A/P", "03-31-11", "", "R", name, "", cash, CheckLineNo);
    std::string journal = f.Ledger("GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 2u * kLine);
    EXPECT_EQ(journal.substr(0, 4), Hex("00 00 00 40"));  // LineCount 2
    EXPECT_EQ(journal.substr(kLine, 8), Padded("A/P", 8));
    // CHECKPTR.DAT starts with a NUL byte for the header, then a blank for the non-cash line.
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT"), std::string("\0 ", 2));
}

// Runs `post` in a child process whose files may not grow beyond `limit` bytes (as on a full
// disk); returns 3 when the posting stopped with a run-time error.
int PostWithFileSizeLimit(rlim_t limit, const std::function<void()>& post) {
    // Only the child posts under the limit; the parent's own limit is untouched, so the caller's
    // second posting runs with room to grow.
    pid_t child = ::fork();
    // In the child, ignoring SIGXFSZ turns a write past the limit into a failed write instead of a
    // signal that kills the process, so the posting can raise its run-time error.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits are both set to limit bytes and apply to every file the child
        // writes.
        struct rlimit rl = {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        // code becomes the child's exit status; ending with _exit keeps the child from returning
        // into the test program.
        int code = 0;
        try {
            post();
        } catch (const RuntimeError&) {
            code = 3;
        } catch (...) {
            // Any other exception becomes 4, so the caller can tell it apart from a RuntimeError.
            code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal reports −1, a value neither exit code uses.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Every file of the ledger folder with its bytes.
std::map<std::string, std::string> LedgerBytes(const JournalFixture& f) {
    // Keyed by file name, so two snapshots compare equal only when the same files hold the same
    // bytes; entries that IsNoYardData picks out are left out.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(f.ledger))
        if (!IsNoYardData(entry)) files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
}

// The size limit is hit inside the posting, which must raise a run-time error with every file
// unchanged; the same batch then posts normally.
TEST(JournalPosting, FullDiskWritesNothing) {
    JournalFixture f;
    const auto before = LedgerBytes(f);
    // Lines 42 (the cash line) and 43; record 43 would end at byte 7095 and the files may not
    // pass 7000 bytes: the room is not there before the first line is written.
    std::string batch = Batch({{"110000", "C", 1500}, {"410000", "D", 1500}});
    // Record 42 ends at byte 6930, inside the limit, so the 7000 shows the posting stops before
    // writing even the line that would fit.
    int code = PostWithFileSizeLimit(7000, [&] {
        std::string name = "PAYEE";
        double cash = 0;
        PostLedgerBatch(f.data, batch, "A/P", "03-31-11", "B", "CHK1", name, "", cash, CheckLineNo);
    });
    ASSERT_EQ(code, 3);
    EXPECT_EQ(LedgerBytes(f), before);

    // With the room there, the same posting writes both lines from line 42 on.
    std::string name = "PAYEE";
    double cash = 0;
    PostLedgerBatch(f.data, batch, "A/P", "03-31-11", "B", "CHK1", name, "", cash, CheckLineNo);
    EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), 43u * kLine);
    EXPECT_EQ(f.JournalRecord(42).substr(87, 4), "CHEK");
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").substr(41), "B ");
}

// A ledger file another program holds (each in turn) stops the posting, after a short wait for
// it, with every ledger file as it was.
TEST(JournalPosting, AHeldLedgerFileWritesNothing) {
    // Each file is held in its own pass with a fresh fixture and a fresh other program.
    for (const char* file : {"GENJRNL.DAT", "MOYRMNMX.DAT"}) {
        SCOPED_TRACE(file);
        JournalFixture f;
        OtherProgram other;
        // The other program opens the file shared for reading and writing, which is enough for the
        // posting to be refused with PermissionDenied.
        ASSERT_EQ(other.Open(f.ledger + file, 1, Access::ReadWrite, Share::Shared), 0);
        const auto before = LedgerBytes(f);
        std::string name = "PAYEE";
        double cash = 0;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(RaisedError([&] {
                      PostLedgerBatch(f.data, Batch({{"110000", "C", 1500}, {"410000", "D", 1500}}), "A/P",
                                      "03-31-11", "B", "CHK1", name, "", cash, CheckLineNo);
                  }),
                  err::PermissionDenied);
        // The refusal comes only after at least kUnitHoldWait milliseconds spent waiting for the
        // file.
        EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(kUnitHoldWait));
        CloseAllFiles();
        EXPECT_EQ(LedgerBytes(f), before);
    }
}

// Two programs posting at once: each line is one posting's. A posting refused while the other's
// holds the ledger files (on a busy disk, longer than it waits) is posted again.
TEST(JournalPosting, ConcurrentPostingsNeverShareALine) {
    // The fixture is built before the forks, so both children post into the same folder.
    JournalFixture f;
    constexpr int kPostings = 40;
    std::vector<pid_t> children;
    for (int p = 1; p <= 2; ++p) {
        pid_t child = ::fork();
        if (child == 0) {
            int code = 0;
            try {
                for (int i = 0; i < kPostings; ++i) {
                    std::string name;
                    double cash = 0;
                    char reference[8];
                    // References run from P1-00 to P2-39, five characters each and all distinct.
                    std::snprintf(reference, sizeof reference, "P%d-%02d", p, i);
                    // TryAgainWhileRefused repeats a posting that is refused while the other child
                    // holds the files.
                    TryAgainWhileRefused([&] {
                        PostLedgerBatch(f.data, Batch({{"410000", "D", 100}, {"400000", "C", 100}}), "A/P",
                                        "03-31-11", "", reference, name, "", cash, CheckLineNo);
                    });
                }
            } catch (...) {
                // Any error that escapes the retries fails the child with status 1.
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // 41 header lines plus 2 children × 40 postings × 2 lines gives 201.
    const int last = 41 + 2 * 2 * kPostings;
    float count = 0;
    // The header's first four bytes hold the line count as a float.
    std::memcpy(&count, f.JournalRecord(1).data(), 4);
    EXPECT_EQ(count, static_cast<float>(last));
    std::map<std::string, int> seen;
    // Bytes 30-35 hold each line's reference; 80 distinct references each seen on exactly two
    // lines means no line was overwritten or shared.
    for (int r = 42; r <= last; ++r) ++seen[f.JournalRecord(r).substr(29, 6)];
    EXPECT_EQ(seen.size(), 2u * kPostings);
    for (auto& [reference, lines] : seen) EXPECT_EQ(lines, 2) << reference;
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").size(), static_cast<size_t>(last));
}

// Posts into a ledger laid out by YardBuilder rather than the fixture, found through LedgerFolder
// from the data folder.
TEST(JournalPosting, PostsIntoTheYardBuildersLedger) {
    TempFolder folder;
    YardBuilder yard(folder.path());
    LedgerSetup setup;
    setup.chart = {"100000", "110000", "200000"};
    setup.cash = {"110000"};
    yard.Ledger(setup);
    ASSERT_EQ(LedgerFolder(folder.path()), yard.ledger_folder());

    std::string name = "VENDOR";
    double cash = 0;
    PostLedgerBatch(folder.path(), Batch({{"200000", "D", 2500}, {"110000", "C", 2500}}), "A/P",
                    "03-17-11", "A", "1001", name, "", cash, CheckLineNo);
    EXPECT_EQ(cash, 25.0);
    EXPECT_EQ(CheckLineNo, 3.0f);  // the builder's journal holds its header only
    std::string journal = ReadBytes(yard.ledger_folder() + "GENJRNL.DAT");
    ASSERT_EQ(journal.size(), 3u * kLine);
    // Record 3, the second line written, is the cash line, matching CheckLineNo 3.
    EXPECT_EQ(journal.substr(2 * kLine + 87, 4), "CHEK");
    // After the header's byte come a blank for the 200000 line and A for the cash line.
    EXPECT_EQ(ReadBytes(yard.ledger_folder() + "CHECKPTR.DAT").substr(1), " A");
}

}  // namespace
}  // namespace corvane

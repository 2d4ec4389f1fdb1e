// The older journal format (160-byte lines with MBF numbers) through the same posting engine.
#include <gtest/gtest.h>

#include "common/ledger/journal_posting.h"
#include "common/ledger/ledger_batch.h"
#include "common/ledger_fixture.h"
#include "support/raised_error.h"

namespace corvane {
namespace {

using namespace corvane::testing;

constexpr int kLine = 160;
const char* kCount41 = "00 00 24 86";  // MBF Single 41

// A line of the older format, laid out from its record table.
struct Line160 {
    std::string reference, date, index, amount, side, source, name, cash, kind, description,
        date_text;

    // The '?' fill makes any unplaced byte stand out; Place counts from 1, so the 3-byte date sits
    // at 9, the 2-byte account index at 12, the 8-byte MBF amount at 14 and the side letter at 22,
    // and 17 blanks end the line at byte 160.
    std::string Bytes() const {
        std::string r(kLine, '?');
        Place(r, 1, Padded(reference, 8));
        Place(r, 9, Hex(date));
        Place(r, 12, Hex(index));
        Place(r, 14, Hex(amount));
        Place(r, 22, side);
        Place(r, 23, Hex("00 00 00"));
        Place(r, 26, Padded(source, 6));
        Place(r, 32, Padded(name, 40));
        Place(r, 72, Hex("00 00 00"));
        Place(r, 75, Hex(cash));
        Place(r, 83, Padded(kind, 4));
        Place(r, 87, Hex("00 00 00 00"));
        Place(r, 91, Padded(description, 40));
        Place(r, 131, Padded(date_text, 8));
        Place(r, 139, "N");
        Place(r, 140, Hex("00 00 00 00"));
        Place(r, 144, std::string(17, ' '));
        return r;
    }
};

const char* kMbfZero = "00 00 00 00 00 00 00 00";
const char* kMbf15 = "00 00 00 00 00 00 70 84";

TEST(OlderJournalFormat, SameBatchWithItsOwnBytes) {
    // The header count of 41 makes record 42 the first line that this posting writes.
    JournalFixture f(kLine, Hex(kCount41));
    std::string balances = f.Ledger("CHECKBAL.DAT");
    double cash = 0;
    PostLedgerBatchMBF(f.data,
                       Batch({{"500000", "D", 1500}, {"110000", "C", 1500}, {"620000", "D", 700}}),
                       "A/R", "03-31-11", "B", "INV12", "SMITH, JOE", "LOT 0042    ", cash);

    // The reported cash is the 15.00 of the 110000 line; batch amounts are in cents.
    EXPECT_EQ(cash, 15.0);
    // The date bytes are month 3, day 31 and year 11, and index 5 is the chart position of 500000.
    Line160 ordinary{"A/R",    "03 1f 0b",   "05 00",    kMbf15, "D",           "INV12",
                     "SMITH, JOE", kMbfZero, "",       "LOT 0042    ", "03-31-11"};
    // The cash account's line becomes the check: side C, the bank letter added to the source, the
    // amount in the cash field and kind CHEK.
    Line160 check = ordinary;
    check.index = "02 00";
    check.side = "C";
    check.source = "INV12B";
    check.cash = kMbf15;
    check.kind = "CHEK";
    Line160 later = ordinary;
    later.index = "25 00";
    later.amount = "00 00 00 00 00 00 60 83";  // 7.00
    EXPECT_EQ(f.JournalRecord(42), ordinary.Bytes());
    EXPECT_EQ(f.JournalRecord(43), check.Bytes());
    EXPECT_EQ(f.JournalRecord(44), later.Bytes());
    // The header record is a copy of the last line with its first 4 bytes replaced by the new
    // count, 44, as an MBF single.
    std::string header = later.Bytes();
    Place(header, 1, Hex("00 00 30 86"));  // LineCount 44
    EXPECT_EQ(f.JournalRecord(1), header);
    EXPECT_EQ(f.Ledger("GENJRNL.DAT").size(), 44u * kLine);

    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").substr(41), " B ");
    EXPECT_EQ(f.Ledger("CHECKREC.DAT").substr(41), " U ");
    std::string expected = balances;
    // Bank B is the second 16-byte record of CHECKBAL.DAT, starting at byte 17: 2.0 and 185.50.
    Place(expected, 17, Hex("00 00 00 00 00 00 00 40 00 00 00 00 00 30 67 40"));  // 2.0, 185.50
    EXPECT_EQ(f.Ledger("CHECKBAL.DAT"), expected);
    // 03-31-11 has year code 111: records (111 - 80) x 24 + 6 = 750 and 751, as MBF Singles.
    std::string ranges = f.Ledger("MOYRMNMX.DAT");
    // The ranges file grows to 751 four-byte records, and the month's pair holds its first and
    // last journal records.
    ASSERT_EQ(ranges.size(), 751u * 4);
    EXPECT_EQ(Record(ranges, 4, 750), Hex("00 00 28 86"));  // 42
    EXPECT_EQ(Record(ranges, 4, 751), Hex("00 00 30 86"));  // 44
}

TEST(OlderJournalFormat, TextsAreCutAndTheEmptyBankIsA) {
    JournalFixture f(kLine, Hex(kCount41));
    double cash = 0;
    std::string description(45, 'D');
    PostLedgerBatchMBF(f.data, Batch({{"110000", "D", 1500}}), "ADJUSTMENT", "03-31-2011", "",
                       "", "  NAME AS PASSED", description, cash);
    // The reference is cut to 8 characters and the date text to "03-31-20", while the date bytes
    // still carry year 11; with no bank given, the debit on the cash account is a DEPO line with
    // no letter added to its empty source.
    Line160 deposit{"ADJUSTME", "03 1f 0b", "02 00", kMbf15, "D", "", "  NAME AS PASSED", kMbf15,
                    "DEPO", std::string(40, 'D'), "03-31-20"};
    EXPECT_EQ(f.JournalRecord(42), deposit.Bytes());
    EXPECT_EQ(f.Ledger("CHECKPTR.DAT").substr(41), " ");
    // Bank A (record 1): 100.50 + 15.00.
    EXPECT_EQ(Record(f.Ledger("CHECKBAL.DAT"), 16, 1),
              Hex("00 00 00 00 00 00 f0 3f 00 00 00 00 00 e0 5c 40"));
    EXPECT_EQ(Record(f.Ledger("MOYRMNMX.DAT"), 4, 750), Hex("00 00 28 86"));
}

TEST(OlderJournalFormat, DateWithoutYearCodeIsRefusedBeforeAnyLine) {
    JournalFixture f(kLine, Hex(kCount41));
    std::string journal = f.Ledger("GENJRNL.DAT");
    double cash = 0;
    EXPECT_EQ(RaisedError([&] {
                  // "3-31-11" has no two-digit month and so gives no year code; the posting is
                  // refused before any line is written.
                  PostLedgerBatchMBF(f.data, Batch({{"410000", "D", 100}}), "A/R", "3-31-11", "",
                                     "", "", "", cash);
              }),
              err::BadRecordNumber);
    // The journal is unchanged and no ranges file was created.
    EXPECT_EQ(f.Ledger("GENJRNL.DAT"), journal);
    EXPECT_FALSE(Exists(f.ledger + "MOYRMNMX.DAT"));
}

}  // namespace
}  // namespace corvane

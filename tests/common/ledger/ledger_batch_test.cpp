/*
 * AddLedgerAmount keeps a batch as a string of 14-byte entries: six bytes of account text, then
 * the debit total and the credit total as four-byte little-endian integers, so 500 and 200 are f4
 * 01 00 00 and c8 00 00 00. An add to an account already in the batch changes that entry's total
 * on the named side, and new accounts go at the end. A zero amount adds nothing, a lower-case d
 * counts as credit, and names that are too long or too short never find their earlier entry.
 * LedgerEntries reads the entries back.
 */
#include "common/ledger/ledger_batch.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/ledger_fixture.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::Hex;

// One call to AddLedgerAmount: account text, side letter and amount in cents.
struct Add {
    std::string account;
    std::string side;
    int32_t amount;
};

struct BatchCase {
    const char* what;
    std::vector<Add> adds;
    std::string expected;  // the whole batch text
};

// gtest prints a parameter through PrintTo, so a failure names the case by its what.
void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.what; }

class LedgerBatchCases : public ::testing::TestWithParam<BatchCase> {};

// Builds the batch from empty, applying each add in order, and compares the whole string.
TEST_P(LedgerBatchCases, BuildsTheEntryBytes) {
    std::string batch;
    for (const Add& a : GetParam().adds) AddLedgerAmount(batch, a.account, a.side, a.amount);
    EXPECT_EQ(batch, GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LedgerBatchCases,
    ::testing::Values(
        BatchCase{"debit then credit on one account",
                  {{"410000", "D", 500}, {"410000", "C", 200}},
                  "410000" + Hex("f4 01 00 00 c8 00 00 00")},
        BatchCase{"a zero amount creates no entry", {{"410000", "D", 0}}, ""},
        BatchCase{"a negative amount lowers the total",
                  {{"410000", "D", 500}, {"410000", "D", -300}},
                  "410000" + Hex("c8 00 00 00 00 00 00 00")},
        BatchCase{"only a capital D is the debit side",
                  {{"410000", "d", 700}},
                  "410000" + Hex("00 00 00 00 bc 02 00 00")},
        BatchCase{"entries in order of first use; a later amount changes only its own",
                  {{"410000", "D", 1}, {"120000", "C", 2}, {"410000", "D", 3}},
                  "410000" + Hex("04 00 00 00 00 00 00 00") + "120000" +
                      Hex("00 00 00 00 02 00 00 00")},
        BatchCase{"a long account name never matches and keeps its first six characters",
                  {{"Cost of goods sold", "C", 5}, {"Cost of goods sold", "D", 6}},
                  "Cost o" + Hex("00 00 00 00 05 00 00 00") + "Cost o" +
                      Hex("06 00 00 00 00 00 00 00")},
        BatchCase{"a short account writes only its own characters",
                  {{"4100", "D", 1}, {"4100", "D", 1}},
                  "4100" + Hex("00 00 01 00 00 00 00 00 00 00") + "4100" +
                      Hex("00 00 01 00 00 00 00 00 00 00")}),
    [](const ::testing::TestParamInfo<BatchCase>& info) {
        // gtest names allow only letters, digits and underscores, so the case text cannot serve as
        // the name.
        return "Case" + std::to_string(info.index);
    });

// An add that would overflow the 32-bit debit total raises Overflow and leaves the batch
// unchanged.
TEST(LedgerBatch, OverflowLeavesTheEntryAsItWas) {
    std::string batch;
    AddLedgerAmount(batch, "410000", "D", std::numeric_limits<int32_t>::max());
    std::string before = batch;
    try {
        AddLedgerAmount(batch, "410000", "D", 1);
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_EQ(batch, before);
    // The credit total is separate and still zero, so INT32_MIN fits and the batch stays one
    // 14-byte entry.
    AddLedgerAmount(batch, "410000", "C", std::numeric_limits<int32_t>::min());  // other side
    EXPECT_EQ(batch.size(), 14u);
}

TEST(LedgerBatch, EntriesAreReadBackWhole) {
    std::string batch;
    AddLedgerAmount(batch, "410000", "D", 1500);
    AddLedgerAmount(batch, "120000", "C", 1500);
    // LedgerEntries splits the batch into its entries in order; the second carries its account
    // text and the raw credit bytes of 1500.
    auto entries = LedgerEntries(batch);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].account, "120000");
    EXPECT_EQ(entries[1].credit, Hex("dc 05 00 00"));
    // An empty batch yields no entries.
    EXPECT_TRUE(LedgerEntries("").empty());
}

}  // namespace
}  // namespace corvane

/*
 * Checks invoice-number assignment and account-pointer resetting against raw record bytes. The
 * next-invoice counter is a 4-byte long at the start of NXTINVC.DAT's single 128-byte record. A
 * 64-byte LOTSTAT.DAT record holds the six-character number at offset 6. The helpers write and
 * read these layouts directly, so each case sets up the stored bytes before calling the code under
 * test and compares whole records afterwards.
 */
#include "periodclose_core/billing/invoice_numbers.h"

#include <gtest/gtest.h>

#include "common/records/codecs.h"
#include "common/yard_fixture.h"
#include "support/raised_error.h"

namespace corvane::billing {
namespace {

class InvoiceNumbers : public YardTest {
protected:
    // Writes the counter as a 4-byte long, padded with 124 spaces to fill the 128-byte record.
    void Counter(int32_t n) { yard.WriteRecordBytes("NXTINVC.DAT", 128, 1, MKL(n) + std::string(124, ' ')); }
    int32_t CounterNow() const { return CVL(Raw("NXTINVC.DAT", 128, 1).substr(0, 4)); }
    void Stat(int64_t record, const std::string& bytes) { yard.WriteRecordBytes("LOTSTAT.DAT", 64, record, bytes); }
    // The record a newly issued number leaves behind: 3 spaces, "N", a 2-byte zero, the
    // 6-character number and 52 spaces, 64 bytes in all.
    static std::string Written(const std::string& number) {
        return "   N" + MKI(0) + number + std::string(52, ' ');
    }
};

TEST_F(InvoiceNumbers, FirstNumberWithoutACounterFileIs1000) {
    EXPECT_EQ(AssignInvoiceNumber(folder(), 3), "1000  ");
    EXPECT_EQ(Raw("NXTINVC.DAT", 128, 1), MKL(1000) + std::string(124, ' '));
    EXPECT_EQ(Raw("LOTSTAT.DAT", 64, 3), Written("1000  "));
    EXPECT_EQ(Raw("LOTSTAT.DAT", 64, 1), std::string(64, '\0'));  // the file grew to record 3
}

TEST_F(InvoiceNumbers, CounterWrapsAndStartsAt1000) {
    const struct {
        int32_t counter;
        std::string issued;
    } cases[] = {{999999, "1000  "}, {999, "1000  "}, {0, "1000  "}, {-5, "1000  "}, {1500, "1501  "}, {999998, "999999"}};
    int64_t record = 1;
    for (const auto& c : cases) {
        Counter(c.counter);
        EXPECT_EQ(AssignInvoiceNumber(folder(), record), c.issued) << c.counter;
        EXPECT_EQ(Raw("LOTSTAT.DAT", 64, record), Written(c.issued));
        // After each call the stored counter equals the number just issued.
        EXPECT_EQ(CounterNow(), std::stoi(c.issued));
        ++record;
    }
}

TEST_F(InvoiceNumbers, AValidStoredNumberIsKeptAndNothingIsWritten) {
    // Six bytes ahead of the number (3 + 1 + 2), so the stored text lands at offset 6. The 52 'z'
    // bytes fill the record out to 64.
    const std::string other = "abc" + std::string("Q") + MKI(7);
    const struct {
        std::string stored;
        bool kept;
    } cases[] = {
        {"1000  ", true}, {"100000", true}, {" 2500 ", true}, {"999   ", false},
        {"      ", false}, {std::string(6, '\0'), false}, {"ABCDEF", false},
    };
    Counter(4000);
    int32_t expected_counter = 4000;
    for (const auto& c : cases) {
        const std::string record = other + c.stored + std::string(52, 'z');
        Stat(9, record);
        const std::string got = AssignInvoiceNumber(folder(), 9);
        if (c.kept) {
            EXPECT_EQ(got, c.stored);
            EXPECT_EQ(Raw("LOTSTAT.DAT", 64, 9), record) << "a kept number writes nothing";
        } else {
            // Each replaced number takes the counter up by one from 4000. The four rejected cases
            // leave it at 4004.
            ++expected_counter;
            EXPECT_EQ(got, std::to_string(expected_counter) + "  ");
            EXPECT_EQ(Raw("LOTSTAT.DAT", 64, 9), Written(got)) << "the whole record is replaced";
        }
        EXPECT_EQ(CounterNow(), expected_counter);
    }
    // On these two texts the kept range ends at 1000000.
    EXPECT_TRUE(KeepsInvoiceNumber("1000000"));
    EXPECT_FALSE(KeepsInvoiceNumber("1000001"));
}

TEST_F(InvoiceNumbers, ACounterAtTheLongLimitIsAnOverflow) {
    // The largest int32 value: taking the next number overflows.
    Counter(2147483647);
    EXPECT_EQ(testing::RaisedError([&] { AssignInvoiceNumber(folder(), 1); }), err::Overflow);
    // The failed call leaves the counter unchanged and writes no LOTSTAT.DAT record.
    EXPECT_EQ(CounterNow(), 2147483647);
    EXPECT_EQ(Raw("LOTSTAT.DAT", 64, 1), std::string(64, '\0'));
}

TEST_F(InvoiceNumbers, AccountPointersResetUpToTheAccountCount) {
    // 120 account records against 150 pointers, so the reset's bound, the account count, falls
    // inside the pointer file.
    for (int n = 1; n <= 120; ++n) yard.WriteRecordBytes("ACCOUNTS.DAT", 320, n, std::string(320, 'a'));
    for (int n = 1; n <= 150; ++n) yard.WriteRecordBytes("FBTOTPNT.DAT", 2, n, MKI(static_cast<int16_t>(n)));
    ResetAccountPointers(folder());
    EXPECT_EQ(Raw("FBTOTPNT.DAT", 2, 1), MKI(0));
    EXPECT_EQ(Raw("FBTOTPNT.DAT", 2, 120), MKI(0));
    // Pointers beyond the account count keep their old values.
    EXPECT_EQ(Raw("FBTOTPNT.DAT", 2, 121), MKI(121));
    EXPECT_EQ(Raw("FBTOTPNT.DAT", 2, 150), MKI(150));
}

TEST_F(InvoiceNumbers, AccountPointersOfAYardWithoutAccountsFileIsFileNotFound) {
    EXPECT_EQ(testing::RaisedError([&] { ResetAccountPointers(folder()); }), err::FileNotFound);
}

}  // namespace
}  // namespace corvane::billing

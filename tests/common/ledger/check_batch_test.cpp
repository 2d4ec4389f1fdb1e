// The check batch: the amount in words, the layout of a check and its stub, the batch header,
// and two processes queuing checks into one batch at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "common/ledger/check_batch.h"
#include "common/records/codecs.h"
#include "common/ledger_fixture.h"
#include "platform/files/record_file.h"
#include "platform/runtime/mbf.h"
#include "platform/runtime/runtime_error.h"
#include "support/raw_bytes.h"

namespace corvane::testing {
namespace {

TEST(AmountInWords, SpellsDollarsAndCents) {
    // Dollars are spelled out, then two blanks, "&", and the cents over 100, with NO for zero
    // cents; with no dollars the text starts at the blank before "&", and 0.05 gives "5/100"
    // without a leading zero.
    const std::pair<double, const char*> cases[] = {
        {1234.56, "ONE THOUSAND TWO HUNDRED THIRTY-FOUR  & 56/100 DOLLARS"},
        {20.00, "TWENTY  & NO/100 DOLLARS"},
        {0.05, " & 5/100 DOLLARS"},
        {1000000, "ONE MILLION  & NO/100 DOLLARS"},
        {150.25, "ONE HUNDRED FIFTY  & 25/100 DOLLARS"},
        {999999999.99, "NINE HUNDRED NINETY-NINE MILLION NINE HUNDRED NINETY-NINE THOUSAND NINE HUNDRED "
                       "NINETY-NINE  & 99/100 DOLLARS"},
        {17.10, "SEVENTEEN  & 10/100 DOLLARS"},
        {0, " & NO/100 DOLLARS"},
    };
    for (const auto& [amount, words] : cases) EXPECT_EQ(AmountInWords(amount), words) << amount;
}

// Sets the stub and check line counts and codes 7 and 8, which frame the amount-in-words line as
// the test below shows.
CheckBatchSetup LayoutOf(int16_t stub, int16_t check) {
    CheckBatchSetup setup;
    setup.layout.stub_lines = stub;
    setup.layout.check_lines = check;
    setup.codes[7] = "<<<<<<";
    setup.codes[8] = ">>>>>>";
    return setup;
}

TEST(CheckLayout, FieldsArePlacedFromTheirColumnAndTheWordsLineIsFramed) {
    CheckBatchSetup setup = LayoutOf(2, 4);
    setup.layout.fields[1] = {1, 10};   // date
    setup.layout.fields[2] = {1, 12};   // check number overwrites the date from column 12
    setup.layout.fields[3] = {2, 125};  // only 4 characters fit
    setup.layout.fields[4] = {3, 1};
    setup.layout.fields[5] = {0, 1};    // line 0: not placed
    CheckDetails check{"3-5-2011", "77", "NOBODY", "", "", {}};
    const std::vector<std::string> lines = LayCheckLines(setup, check, 12.5);
    ASSERT_EQ(lines.size(), 4u);
    // The date "3-5-2011" is laid as "03-05-11" from column 10, then "77" overwrites columns 12
    // and 13, giving "03775-11".
    EXPECT_EQ(lines[0], std::string(9, ' ') + "03775-11");
    // Lines end at column 128, so only " 12." of the amount placed at column 125 remains.
    EXPECT_EQ(lines[1], std::string(124, ' ') + " 12.");
    EXPECT_EQ(lines[2], "<<<<<<TWELVE  & 50/100 DOLLARS>>>>>>");
    // A line that no field reaches comes out as a single blank.
    EXPECT_EQ(lines[3], " ");
}

TEST(CheckLayout, APlaceOutsideTheCheckIsALayoutProblem) {
    struct Case {
        CheckFieldPlace place;
        int16_t stub;
        bool sound;
    };
    const Case cases[] = {
        {{4, 128}, 21, true}, {{0, 500}, 21, true},  {{5, 1}, 21, false},
        {{4, 129}, 21, false}, {{-1, 1}, 21, false}, {{1, 1}, 22, false},
    };
    for (const Case& c : cases) {
        CheckLayout layout = LayoutOf(c.stub, 4).layout;
        layout.fields[3] = c.place;
        EXPECT_EQ(CheckLayoutProblem(layout).empty(), c.sound) << c.place.line << "," << c.place.column;
    }
}

class CheckBatchFile : public ::testing::Test {
protected:
    // Writes CHECKFMT.DAT as MKI integers: the stub and check counts, eight line and column pairs
    // of which only the second (the check number) is set, and a closing 0.
    void WriteLayout(int16_t stub, int16_t check, int16_t number_line, int16_t number_column) {
        std::string format = MKI(stub) + MKI(check);
        for (int k = 1; k <= 8; ++k) format += k == 2 ? MKI(number_line) + MKI(number_column) : MKI(0) + MKI(0);
        format += MKI(0);
        folders.Ledger("CHECKFMT.DAT", format);
        folders.Ledger("PRINTER.DAT", std::string(48, '\0'));
    }
    LedgerFolders folders;
};

TEST_F(CheckBatchFile, ChecksFollowTheHeaderOneAfterAnother) {
    WriteLayout(21, 0, 1, 70);  // C = 0 counts as 1: L = 22
    const CheckBatchSetup setup = ReadCheckBatchSetup(folders.ledger);
    EXPECT_EQ(setup.layout.check_lines, 1);
    CheckDetails check{"03-17-11", "1001", "PAYEE", "", "", {"STUB ONE"}};
    // The return value is the check's place in the batch: 1, then 2.
    EXPECT_EQ(AppendCheckToBatch(folders.ledger, 'B', setup, check, 5, 7.0f), 1);
    check.check_no = "1002";
    EXPECT_EQ(AppendCheckToBatch(folders.ledger, 'B', setup, check, 5, 9.0f), 2);
    const std::string batch = folders.Ledger("BATCHB.DAT");
    // The batch is 128-byte records: one header, then 22 for each check.
    ASSERT_EQ(batch.size(), 128u * (1 + 2 * 22));
    const std::string header = Record(batch, 128, 1);
    // The header holds the number of checks, the lines per check, and the check number's line and
    // column.
    EXPECT_EQ(RawInteger(header, 1), 2);
    EXPECT_EQ(RawInteger(header, 3), 22);
    EXPECT_EQ(RawInteger(header, 5), 1);
    EXPECT_EQ(RawInteger(header, 7), 70);
    // The second check starts at record L + 2 = 24: its check line, then its stub.
    EXPECT_EQ(Record(batch, 128, 24), MKSToMBF(9.0f) + Padded(std::string(69, ' ') + "1002", 124));
    // The stub lines carry the amount as a plain single (MKS), while the check line above holds it
    // in MBF.
    EXPECT_EQ(Record(batch, 128, 25), MKS(9.0f) + Padded("STUB ONE", 124));
    EXPECT_EQ(Record(batch, 128, 26), MKS(9.0f) + std::string(124, ' '));
}

// Two processes queue 40 checks each into one batch: every check gets its own number and
// every line lands in its own check.
TEST_F(CheckBatchFile, TwoPaymentsAtOnceNeverShareACheckNumber) {
    // With one stub line and one check line, check n takes record 2n for its check line and 2n + 1
    // for its stub.
    WriteLayout(1, 1, 1, 1);
    const CheckBatchSetup setup = ReadCheckBatchSetup(folders.ledger);
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < 40; ++i) {
                // The check number and the stub text are the same number, so each check's two
                // records can be matched.
                CheckDetails check{"03-17-11", std::to_string(p * 100 + i), "", "", "", {std::to_string(p * 100 + i)}};
                AppendCheckToBatch(folders.ledger, 'A', setup, check, 1, 0.0f);
            }
            // _exit skips atexit handlers and static destructors, so the child leaves without
            // running the parent's test teardown.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string batch = folders.Ledger("BATCHA.DAT");
    // A count of 80 in the header means that no append was lost.
    EXPECT_EQ(RawInteger(Record(batch, 128, 1), 1), 80);
    std::set<std::string> seen;
    for (int n = 1; n <= 80; ++n) {
        // Past the 4-byte amount, the first 8 characters hold the check number placed at column 1
        // on the check line, and the stub text on the stub line.
        const std::string number = Record(batch, 128, 2 * n).substr(4, 8);
        EXPECT_EQ(Record(batch, 128, 2 * n + 1).substr(4, 8), number) << "check " << n;
        seen.insert(number);
    }
    // 80 distinct numbers mean that no two checks shared a number or a record.
    EXPECT_EQ(seen.size(), 80u);
}

}  // namespace
}  // namespace corvane::testing

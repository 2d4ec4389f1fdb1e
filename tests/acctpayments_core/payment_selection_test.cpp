// The Ok's selection: which lots, whose billing record, which open items, and the refusals.
#include "acctpayments_core/payment_selection.h"

#include <gtest/gtest.h>

#include "payments_yard.h"
#include "platform/runtime/number_text.h"

namespace corvane::testing {
namespace {

using PaymentSelectionTest = PaymentsYard;

// Renders each row through PaymentRowText so a whole grid compares as one list of strings; the
// fields of a row are separated by '{'.
std::vector<std::string> Texts(const std::vector<PaymentRow>& rows) {
    std::vector<std::string> texts;
    for (const PaymentRow& row : rows) texts.push_back(PaymentRowText(row));
    return texts;
}

TEST_F(PaymentSelectionTest, AnOwnerGetsEveryOpenItemOfItsLotsInLotOrder) {
    PaymentSelection s = Select(Header(1, "100"));
    ASSERT_FALSE(s.refusal);
    const std::string note = Str(note_record);
    EXPECT_EQ(Texts(s.rows), (std::vector<std::string>{
                                 "1001    {FEEDLOT CHARGES{ 75.00{ 0.00{{ 75.00{ 1{C{0{ 0",
                                 "1001    {FEED FINANCE CHARGES{ 20.00{ 0.00{{ 20.00{ 1{F{0{ 1",
                                 "1001    {NOTE#N1-PRINCIPLE{ 400.00{ 0.00{{ 400.00{ 1{P{" + note + "{ 2",
                                 "1001    {NOTE#N1-INTEREST{ 0.00{ 0.00{{ 5.00{ 1{I{" + note + "{ 3",
                                 // The chains' 10.00 and 5.00 less the 2.00 credit; nothing billed before.
                                 "1003    {FEEDLOT CHARGES{ 0.00{ 0.00{{ 13.00{ 5{C{0{ 4",
                             }));
    // The heading joins the date paid, the check number, and the payer's id and name.
    EXPECT_EQ(s.heading, "PAYMENT on 03-17-2011 -- Check #5678 Acct A001 SMITH FARMS");
    // The unspent part of the check starts as the whole 100.00, the same amount the values hold as
    // 10000 cents.
    EXPECT_EQ(s.remaining, " 100.00");
    EXPECT_EQ(s.values.check_cents, 10000);
    EXPECT_EQ(s.values.date_class, 1);
    EXPECT_EQ(s.values.print_flag, 'Y');
    EXPECT_EQ(s.values.printer_type, 'D');
    // Parsing a row back from text takes the field after the lot id as the description, so "x"
    // comes back and the trailing "y" does not disturb it.
    EXPECT_EQ(PaymentRowFromText(s.rows[2].lot_id + "{x{y").description, "x");
}

// B001 is account 3, a partner of P001 in lot 1002. Of the partner chain 4 -> 3, only record 3
// names account 3, so B001 gets one 60.00 row that carries record number 3.
TEST_F(PaymentSelectionTest, APartnerGetsItsOwnRecordOfThePartnershipsLot) {
    PaymentSelection s = Select(Header(3, "60"));
    ASSERT_FALSE(s.refusal);
    EXPECT_EQ(Texts(s.rows), std::vector<std::string>{"1002    {FEEDLOT CHARGES{ 60.00{ 0.00{{ 60.00{ 3{C{0{ 0"});
    EXPECT_EQ(s.heading, "PAYMENT on 03-17-2011 -- Check #5678 Acct B001 BAKER RANCH, JOE BAKER");
    // The partnership itself is never listed anything.
    PaymentSelection partnership = Select(Header(2, "60"));
    EXPECT_FALSE(partnership.refusal);
    EXPECT_TRUE(partnership.rows.empty());
}

// The pattern "1" and the single lot "1003" both apply, which leaves only lot 1003, and row
// numbering starts again at " 0".
TEST_F(PaymentSelectionTest, PatternAndSingleLotNarrowTheLots) {
    PaymentHeader h = Header(1, "10");
    h.lot_pattern = "1";
    h.single_lot = "1003";
    PaymentSelection s = Select(h);
    ASSERT_EQ(s.rows.size(), 1u);
    EXPECT_EQ(s.rows[0].lot_id, "1003    ");
    EXPECT_EQ(s.rows[0].row, " 0");

    // Pattern "2" cannot match lot 1003, so no lot is left and the Ok is refused with NO LOTS
    // FOUND.
    h.lot_pattern = "2";
    PaymentSelection none = Select(h);
    ASSERT_TRUE(none.refusal);
    EXPECT_EQ(none.refusal->kind, SelectionRefusal::Kind::NoLots);
    EXPECT_EQ(none.refusal->prompt, "NO LOTS FOUND");
    EXPECT_EQ(none.refusal->title, "Payments");
    EXPECT_EQ(none.refusal->style, 272);
}

// Account 0 is refused as invalid (style 272). A date before the 03-01 period start, or no date at
// all, is refused as prior to the period (style 256). Every refusal lists no rows.
TEST_F(PaymentSelectionTest, RefusesAnUnknownAccountAndADateBeforeThePeriod) {
    struct Case {
        int16_t payer;
        std::string date;
        SelectionRefusal::Kind kind;
        std::string prompt;
        int style;
    };
    const std::string prior = "REFUSED....Date is PRIOR to the start of this billing period!!!";
    for (const Case& c : {Case{0, "03-17-2011", SelectionRefusal::Kind::InvalidAccount, "INVALID ACCOUNT ID", 272},
                          Case{1, "02-28-2011", SelectionRefusal::Kind::DateBeforePeriod, prior, 256},
                          Case{1, "", SelectionRefusal::Kind::DateBeforePeriod, prior, 256}}) {
        PaymentSelection s = Select(Header(c.payer, "10", c.date));
        ASSERT_TRUE(s.refusal) << c.date;
        EXPECT_EQ(s.refusal->kind, c.kind);
        EXPECT_EQ(s.refusal->prompt, c.prompt);
        EXPECT_EQ(s.refusal->style, c.style);
        EXPECT_TRUE(s.rows.empty());
    }
    // A date after the period's 03-31 end is accepted and takes date class 2.
    PaymentSelection after = Select(Header(1, "10", "04-02-2011"));
    EXPECT_FALSE(after.refusal);
    EXPECT_EQ(after.values.date_class, 2);
}

// Each added lot owes 1.00 of feed finance, so each gives a row. The ids order differently as text
// ("100" < "20" < "3") than as numbers.
TEST_F(PaymentSelectionTest, NumericLotIdsSortByTheirNumbers) {
    for (const char* id : {"100     ", "20      ", "3       "}) {
        LotInfoRecord info = Info(1);
        info.FeedFinanceAmounts = {0, 0, 100};
        const int32_t record = yard.Append(kLotInfoFile, info);
        yard.AddLot(Lot(id, 1, record));
    }
    auto order = [&] {
        PaymentHeader h = Header(1, "1");
        std::vector<std::string> ids;
        for (const PaymentRow& row : Select(h).rows) {
            const std::string& id = row.lot_id;
            // Keeps only the three added lots and drops an id repeated on the rows just after its
            // first one, giving one entry per lot in grid order.
            if ((id == "100     " || id == "20      " || id == "3       ") && (ids.empty() || ids.back() != id)) {
                ids.push_back(id);
            }
        }
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"100     ", "20      ", "3       "}));
    // An "N" at system text position 1 turns on numeric lot ids, so the same lots come out as 3,
    // 20, 100.
    yard.SystemText(1, 1, "N");
    EXPECT_EQ(order(), (std::vector<std::string>{"3       ", "20      ", "100     "}));
}

// Note N2's principal is fully paid, so it gives no principal or interest row. The feed finance
// still shows 7.00 in the third field with 0.00 open, as the one row 0 of the new record.
TEST_F(PaymentSelectionTest, APaidNoteGivesNoRowsAndAFinanceBalanceOfPreviousOnlyGivesOne) {
    CattleNoteRecord paid;
    paid.NoteId = "N2";
    paid.NoteFaceAmount = 500000;
    paid.NotePrincipal = {0, 0, 500000};
    LotInfoRecord info = Info(1);
    info.FeedFinanceAmounts = {0, 0, 700};
    info.FeedFinancePaid = {700, 0, 0};  // total 0, previous 7.00
    yard.Link(kCattleNoteChainFile, info.CattleNoteHead, paid);
    const int32_t record = yard.Append(kLotInfoFile, info);
    yard.AddLot(Lot("3001    ", 1, record));
    PaymentHeader h = Header(1, "1");
    h.single_lot = "3001";
    EXPECT_EQ(Texts(Select(h).rows),
              std::vector<std::string>{"3001    {FEED FINANCE CHARGES{ 7.00{ 0.00{{ 0.00{ " + std::to_string(record) +
                                       "{F{0{ 0"});
}

}  // namespace
}  // namespace corvane::testing

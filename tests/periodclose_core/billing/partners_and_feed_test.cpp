/*
 * Tests partner shares read from an owner's partnership agreement and the gathering of feed use
 * into FeedUseTables, on the hand-worked yard of BillingYard. ReadPartners results are collected
 * per owner in a PartnerIndex and looked up by partner account. AccumulateFeedUse walks the ration
 * chains of a billing record and its main record. SpecialRationsTaken marks the lots whose special
 * rations have already been added.
 */
#include <gtest/gtest.h>

#include <optional>

#include "periodclose_core/billing/billing_record.h"
#include "periodclose_core/billing/billing_yard.h"
#include "periodclose_core/billing/feed_use.h"
#include "periodclose_core/billing/partnerships.h"

namespace corvane::billing {
namespace {

class PartnersAndFeed : public testing::BillingYard {};

TEST_F(PartnersAndFeed, PartnerSharesFromTheOwnersPartnershipAgreement) {
    BuildYard();
    // AddAccount returns the new account's record number, so second and third are accounts 6 and
    // 7.
    const int32_t second = yard.AddAccount(Account("D001"), 2);
    const int32_t third = yard.AddAccount(Account("E001"), 1);
    yard.AddAccount(Account("Q001"), 3);  // account 8: a partnership listing 6 twice
    // Shares are stored in hundredths: 3333 reads as 33.33 percent.
    yard.AddPartnership(8, {{6, 3333}, {0, 100}, {6, 5000}, {7, 0}});
    PartnerIndex index;
    index.Add(2, ReadPartners(folder(), 2));
    index.Add(8, ReadPartners(folder(), 8));
    index.Add(1, ReadPartners(folder(), 1));  // no agreement pointers: blank codes, no partners
    // Returns the share that owner gives the account, or nullopt when the account is not among
    // that owner's partners.
    auto share = [&](int16_t owner, int32_t account) -> std::optional<float> {
        for (const Partnership& p : index.Of(static_cast<int16_t>(account))) {
            if (p.owner == owner) return p.share;
        }
        return std::nullopt;
    };
    // BuildYard's owner 2 splits its lots 60 to 40 between accounts 3 and 4.
    EXPECT_EQ(share(2, 3), 60.0f);
    EXPECT_EQ(share(2, 4), 40.0f);
    EXPECT_FALSE(share(2, 1).has_value());
    EXPECT_EQ(share(8, second), 33.33f) << "the first entry's share";
    EXPECT_EQ(share(8, third), 0.0f) << "a share of 0 is still a partner";
    EXPECT_EQ(index.Of(static_cast<int16_t>(second)).size(), 1u) << "listed twice, a partner once";
    EXPECT_TRUE(index.Of(1).empty());
}

TEST_F(PartnersAndFeed, NoPartnersWithoutAPartnershipAgreementRecord) {
    BuildYard();
    AgreementPointerRecord pointers = ReadAgreementPointers(folder(), 2);
    // "P" with a pointer of 0 names no agreement: no partners, and no bad record number.
    pointers.AgreementPointers[0] = 0;
    yard.Put(kAgreementPointerFile, 2, pointers);
    EXPECT_TRUE(ReadPartners(folder(), 2).empty());
    // A pointer to an agreement of another type.
    AgreementRecord credit;
    credit.AgreementType = "C";
    pointers.AgreementPointers[0] = yard.Append(kAgreementFile, credit);
    yard.Put(kAgreementPointerFile, 2, pointers);
    EXPECT_TRUE(ReadPartners(folder(), 2).empty());
    // A first code other than "P".
    pointers.AgreementPointers[0] = 1;
    pointers.AgreementCodes[0] = 'C';
    yard.Put(kAgreementPointerFile, 2, pointers);
    EXPECT_TRUE(ReadPartners(folder(), 2).empty());
}

TEST_F(PartnersAndFeed, FeedUseOfALotSharedByTwoPartnersTakesItsSpecialRationsOnce) {
    BuildYard();
    FeedUseTables tables;
    // One mark per lot number; lot 2's mark is at index 1.
    SpecialRationsTaken taken(10, false);
    const LotInfoRecord main = ReadBillingRecord(folder(), 2);
    // Billing records 3 and 4 are the two partners' shares of lot 2 and share main record 2. Their
    // regular rations add to 750 and 10000. The main record's special ration is added on the first
    // call only, because that call marks lot 2.
    AccumulateFeedUse(folder(), tables, taken, ReadBillingRecord(folder(), 3), main, 2);
    AccumulateFeedUse(folder(), tables, taken, ReadBillingRecord(folder(), 4), main, 2);
    ASSERT_EQ(tables.rations.size(), 1u);
    EXPECT_EQ(tables.rations.entries()[0].quantity, 750);
    EXPECT_EQ(tables.rations.entries()[0].amount, 10000);
    // Table index 2 is pen slot 3.
    ASSERT_EQ(tables.special[2].size(), 1u);
    EXPECT_EQ(tables.special[2].entries()[0].quantity, 300) << "pen slot 3, once";
    EXPECT_TRUE(taken[1]);
}

TEST_F(PartnersAndFeed, FeedChainsSkipZeroQuantitiesButKeepWalking) {
    BuildYard();
    LotInfoRecord info = Info(1);
    // Each link goes on at the chain's head, so the walk meets key 0 first, then 6, which is
    // skipped, then 5. That order puts key 0 ahead of 5 in the table.
    Ration(info.RationHead, kRationChainFile, 5, 10, 20);
    Ration(info.RationHead, kRationChainFile, 6, 0, 999);  // amount without quantity: nothing
    Ration(info.RationHead, kRationChainFile, 0, 4, 8);    // key 0 is a ration like any other
    // SpecialRationHeads[1] fills special[0]. Its only entry has key 0, so that table stays empty.
    Ration(info.SpecialRationHeads[1], kSpecialRationChainFile, 0, 4, 8);  // special: needs a key above 0
    const int32_t self = yard.Link(kSpecialRationChainFile, info.SpecialRationHeads[2], [] {
        LotRationRecord r;
        r.RationNo = 3;
        r.RationQuantity = {1, 0, 0};
        return r;
    }());
    LotRationRecord looped = yard.Get<LotRationRecord>(kSpecialRationChainFile, self);
    looped.ChainNext = self;  // points to itself: taken once
    yard.Put(kSpecialRationChainFile, self, looped);
    FeedUseTables tables;
    // The billing record is also its own main record, for lot 1 at mark index 0.
    SpecialRationsTaken taken(1, false);
    AccumulateFeedUse(folder(), tables, taken, info, info, 1);
    ASSERT_EQ(tables.rations.size(), 2u);
    EXPECT_EQ(tables.rations.entries()[0].key, 0);
    EXPECT_EQ(tables.rations.entries()[1].key, 5);
    EXPECT_TRUE(tables.special[0].empty());
    ASSERT_EQ(tables.special[1].size(), 1u);
    EXPECT_EQ(tables.special[1].entries()[0].quantity, 1);
}

}  // namespace
}  // namespace corvane::billing

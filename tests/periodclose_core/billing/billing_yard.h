#pragma once
// A small yard for the billing pass, every figure worked out by hand in the tests:
//   accounts  1 "A001" owner (type 1)      2 "P001" partnership (type 3)
//             3 "B001" partner 60% (type 2) 4 "C001" partner 40% (type 2)
//             5 "Z000" never billed (type 0)
//   lots      1 "LOT1" of A001: charges, payments, notes, a credit, movements, two pens,
//               a ration, a fee and a commodity
//             2 "LOT2" of P001: billed to B001 and C001 through their own partner records,
//               one special ration on the main record
//             3 "LOT3" of A001: nothing to bill
//             4 "LOT4" of Z000: charges, never billed
//             5 "LOT5" of A001: one cent of earlier charges only
//             6 "MISCZZZZ" of A001: the yard summary lot, seed 77
// The period is 03-01-11 to 03-31-11, every day updated.
#include "common/yard_fixture.h"
#include "lots/lot_files.h"
#include "masters/account_masters.h"
#include "masters/feed_masters.h"

namespace corvane::billing::testing {

class BillingYard : public YardTest {
protected:
    static AccountRecord Account(const std::string& id) {
        AccountRecord a;
        a.AccountId = id;
        a.AccountName = "ACCOUNT " + id;
        return a;
    }
    void Pen(int n, const std::string& id, int kind, int32_t value = 0) {
        PenRecord p;
        p.PenId = id;
        p.PenKind = CodeText(kind);
        p.PenYardValue = value;
        yard.Put(kPenFile, n, p);
    }
    void Move(LotRecord& lot, const std::string& kind, const std::string& date, int16_t head, int32_t weight,
              int32_t weight_out, int16_t pen, const std::string& remark = "") {
        MovementRecord m;
        m.MoveLotId = lot.LotId;
        m.MovePen = pen;
        m.MoveDate = date;
        m.MoveHead = head;
        m.MoveWeight = weight;
        m.MoveWeightOut = weight_out;
        m.MoveRemark = remark;
        m.MoveKind = kind;
        yard.Link(kMovementFile, lot.MovementHead, m);
    }
    static LotRecord Lot(const std::string& id, int16_t owner, int32_t main_info, int32_t value_billed = 0) {
        LotRecord lot;
        lot.LotId = id;
        lot.LotDate = "02-15-11";
        lot.OwnerAccount = owner;
        lot.MainInfoRecord = main_info;
        lot.PeriodValueBilled = value_billed;
        return lot;
    }
    static LotInfoRecord Info(int16_t account) {
        LotInfoRecord info;
        info.InfoAccount = account;
        return info;
    }
    void Ration(int32_t& head, const FileLayout& file, int16_t ration, int32_t quantity, int32_t amount) {
        LotRationRecord r;
        r.RationNo = ration;
        r.RationQuantity = {quantity, 0, 0};
        r.RationAmount = {amount, 0, 0};
        yard.Link(file, head, r);
    }

    void BuildYard() {
        yard.StandardSettings();
        SystemSettings system;
        system.SummaryCommodities = "CORN        ";
        yard.System(system);
        yard.CalendarDays("03-01-11", "03-31-11");
        Pen(1, "PEN001", 1);
        Pen(2, "PEN002", 2);
        Pen(3, "999999", 0, 4242);
        yard.PutCommodityRecord(1, MakeCommodity("CORN", "CORN"));
        FeeRecord fee;
        fee.FeeKind = CodeText(1);
        yard.Put(kFeeFile, 1, fee);

        yard.AddAccount(Account("A001"), 1);
        yard.AddAccount(Account("P001"), 3);
        yard.AddAccount(Account("B001"), 2);
        yard.AddAccount(Account("C001"), 2);
        yard.AddAccount(Account("Z000"), 0);
        yard.AddPartnership(2, {{3, 6000}, {4, 4000}});

        // Lot 1: billing record 1.
        LotInfoRecord i1 = Info(1);
        i1.ChargeAmounts = {12345, 0, 50000};
        i1.ChargePaid = {10000, 0, 40000};
        i1.CattleFinanceAmounts = {999, 0, 0};  // replaced by the note total 1250
        CattleNoteRecord note;
        note.NoteSecond = {1000, 0, 0};
        yard.Link(kCattleNoteChainFile, i1.CattleNoteHead, note);
        note.NoteSecond = {250, 0, 0};
        yard.Link(kCattleNoteChainFile, i1.CattleNoteHead, note);
        LotCreditRecord credit;
        credit.CreditAmount = {500, 0, 0};
        yard.Link(kCreditChainFile, i1.CreditHead, credit);
        Ration(i1.RationHead, kRationChainFile, 7, 1000, 12000);
        LotFeeRecord fee_charge;
        fee_charge.FeeNo = 1;
        fee_charge.FeeAmount = {345, 0, 0};
        yard.Link(kFeeChainFile, i1.FeeHead, fee_charge);
        LotCommodityRecord commodity;
        commodity.CommodityNo = 1;
        commodity.CommodityQuantity = {2000, 0, 0};
        commodity.CommodityAmount = {3000, 0, 0};
        yard.Link(kCommodityChainFile, i1.CommodityHead, commodity);
        yard.Append(kLotInfoFile, i1);

        // Lot 2: main record 2, partner records 3 (B001) and 4 (C001).
        LotInfoRecord i2 = Info(2);
        Ration(i2.SpecialRationHeads[3], kSpecialRationChainFile, 9, 300, 1200);
        yard.Append(kLotInfoFile, i2);
        LotInfoRecord i3 = Info(3);
        i3.ChargeAmounts = {6000, 0, 0};
        Ration(i3.RationHead, kRationChainFile, 7, 500, 6000);
        LotInfoRecord i4 = Info(4);
        i4.ChargeAmounts = {4000, 0, 0};
        i4.ChargePaid = {1000, 0, 0};
        Ration(i4.RationHead, kRationChainFile, 7, 250, 4000);
        i4.NextInfoRecord = yard.Append(kLotInfoFile, i3);
        const int32_t partner_head = yard.Append(kLotInfoFile, i4);

        yard.Append(kLotInfoFile, Info(1));  // 5: lot 3
        LotInfoRecord i6 = Info(1);          // 6: the summary lot
        SetInfoTailLong(i6, kSummarySeedAt, 77);
        yard.Append(kLotInfoFile, i6);
        LotInfoRecord i7 = Info(5);          // 7: lot 4
        i7.ChargeAmounts = {5000, 0, 0};
        yard.Append(kLotInfoFile, i7);
        LotInfoRecord i8 = Info(1);          // 8: lot 5
        i8.ChargeAmounts = {0, 0, 1};
        yard.Append(kLotInfoFile, i8);

        LotRecord l1 = Lot("LOT1", 1, 1, 5000);
        l1.HeadOnHand = 80;  // as stored; the pass recounts 77
        Move(l1, "I", "03-02-11", 100, 70000, 0, 1);
        Move(l1, "D", "03-10-11", 3, 0, 0, 1);
        Move(l1, "O", "03-20-11", 20, 0, 14000, 2);
        Move(l1, "I", "03-21-11", 50, 35000, 0, 1, "DELETE");
        Move(l1, "O", "04-02-11", 10, 0, 7000, 1);
        yard.PutLot(1, l1);
        yard.MapLotToPen(1, 2, 27);
        yard.MapLotToPen(1, 1, 50);
        LotRecord l2 = Lot("LOT2", 2, 2, 800);
        l2.PartialInfoHead = partner_head;
        yard.PutLot(2, l2);
        yard.PutLot(3, Lot("LOT3", 1, 5));
        yard.PutLot(4, Lot("LOT4", 5, 7));
        yard.PutLot(5, Lot("LOT5", 1, 8));
        yard.PutLot(6, Lot("MISCZZZZ", 1, 6));
    }
};

}  // namespace corvane::billing::testing

#include "tickentry/ticket_save.h"

#include <optional>

#include "common/commodity/commodity_activity.h"
#include "common/records/master_hold.h"
#include "common/records/slot_index.h"
#include "common/records/unit_of_work.h"
#include "common/text/day_numbers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/number_text.h"
#include "tickentry/ticket_arithmetic.h"

namespace corvane {
namespace {

constexpr int kFreightDebit = 18, kFallbackDebit = 4, kPayableCredit = 6, kCheckoffCredit = 19;

// A Long total with an amount added; error 6 when it leaves the Long range (the total is kept).
int32_t Added(int32_t total, double amount) { return CLng(static_cast<double>(total) + amount); }

// One save, its steps in the order they run. Each master record is read again under a hold of
// its file, so that what another workstation saved meanwhile is added to, not overwritten.
class TicketSave {
public:
    TicketSave(const std::string& folder, CurrentRecords& cur, const TicketSaveRequest& request, GuardedSteps& step)
        : f_(folder), cur_(cur), in_(request), t_(request.texts), step_(step) {}

    TicketSaveOutcome Run() {
        BuildRecord();
        // Every commodity-side file the save writes is opened before the first write, so that a
        // file another program holds stops the save with nothing written.
        UnitOfWork unit;
        bool held = false;
        step_([&] {
            HoldFiles(unit);
            held = true;
        });
        if (!held) {
            unit.Release();
            CloseAllFiles();
            return TicketSaveOutcome::NotSaved;
        }
        const TicketSaveOutcome claimed = ClaimSlot();
        if (claimed != TicketSaveOutcome::Saved) return claimed;
        step_([&] { PutTicket(f_, cur_); });
        AddToContract();
        step_([&] { landed_ = Val(t_.commodity_cost) + freight_; });
        AddToCommodity();
        if (cur_.VendorRecNo != 0) AddToVendor();
        ticket_no_ = cur_.CurTicket.TicketNo;
        step_([&] { description_ = GrainInvoiceDescription(ticket_no_, cur_.CurTicket.ShrunkWeightPay); });
        if (cur_.ShipperRecNo != 0) {
            AddToShipper();
            if (in_.posting) PostFreight();
        }
        if (cur_.CurTicket.CheckoffAmount > 0 && in_.posting) PostCheckoff();
        CloseAllFiles();
        AdvanceNextNumber();
        PostActivity();
        if (in_.posting) PostCommodityCost();
        CloseAllFiles();
        return TicketSaveOutcome::Saved;
    }

private:
    void HoldFiles(UnitOfWork& unit) {
        const auto hold = [&](const char* file, int length) { unit.Hold(DataFile(f_, file), length); };
        hold("TICKLIST.DAT", kTicketIndex.record_length);
        hold("TICKET.DAT", TicketRecord::kLength);
        hold("CONTRACT.DAT", ContractRecord::kLength);
        hold("COMMODS.DAT", CommodityRecord::kLength);
        if (cur_.VendorRecNo != 0) hold("VENDOR.DAT", VendorRecord::kLength);
        if (cur_.ShipperRecNo != 0) hold("SHIPPER.DAT", ShipperRecord::kLength);
        hold("NXTICK.DAT", NextTicketRecord::kLength);
        hold("DLYPOINT.DAT", DayPointerRecord::kLength);
        hold("DYRATCOM.DAT", DayActivityRecord::kLength);
        hold("MONTHPNT.DAT", MonthPointerRecord::kLength);
        hold("MONTHTRL.DAT", MonthTotalRecord::kLength);
    }

    // The freight, the ticket record from the screen's texts and the date as the journal takes it.
    void BuildRecord() {
        step_([&] { freight_ = FreightAmount(in_.freight_text, in_.ticket_net); });
        step_([&] {
            TicketTexts texts = t_;
            texts.freight = freight_;
            std::string overflowed;
            cur_.CurTicket = TicketFromTexts(texts, overflowed);
            if (!overflowed.empty()) Raise(err::Overflow);
        });
        step_([&] { date_text_ = FormatDateText(t_.date, "mm-dd-yy"); });
    }

    // The number is looked up again and entered in one open of the index, so a number saved
    // meanwhile (here or at another workstation) is refused, never entered twice.
    TicketSaveOutcome ClaimSlot() {
        EnteredSlot claim;
        step_([&] { claim = EnterTicket(f_, t_.number); });
        CloseAllFiles();
        if (claim.entry == SlotEntry::OnFile) return TicketSaveOutcome::OnFile;
        if (claim.slot == 0) return TicketSaveOutcome::NoRoom;
        cur_.TicketSlot = claim.slot;
        return TicketSaveOutcome::Saved;
    }

    // One master record read under a hold of its file, changed by `change` (its own steps) and
    // written back before the hold is released.
    template <class Change>
    void UpdateHeld(const char* file, int record_length, void (*get)(const std::string&, CurrentRecords&),
                    const Change& change, void (*put)(const std::string&, CurrentRecords&)) {
        std::optional<MasterHold> hold;
        step_([&] { hold.emplace(f_, file, record_length); });
        step_([&] { get(f_, cur_); });
        change();
        step_([&] { put(f_, cur_); });
    }

    void AddToContract() {
        UpdateHeld("CONTRACT.DAT", ContractRecord::kLength, GetContract, [&] {
            ContractRecord& c = cur_.CurContract;
            const TicketRecord& t = cur_.CurTicket;
            step_([&] { c.DeliveredFreight = Added(c.DeliveredFreight, t.FreightCost); });
            step_([&] { c.DeliveredCost = Added(c.DeliveredCost, t.CommodityCost); });
            step_([&] { c.DeliveredQuantity = Added(c.DeliveredQuantity, t.ShrunkWeightPay); });
        }, PutContract);
    }

    // The inventory commodity's stock and value, and the verified cost with its price.
    void AddToCommodity() {
        UpdateHeld("COMMODS.DAT", CommodityRecord::kLength, GetCommodity, [&] { AddStockAndCost(); }, PutCommodity);
    }

    void AddStockAndCost() {
        step_([&] {
            const int a = in_.accumulator_period == 2 ? 1 : 0;
            const double quantity = Val(t_.inventory_weight) * 100;
            CommodityRecord c = cur_.CurCommodity;
            c.InventoryQuantity = Checked(c.InventoryQuantity + quantity);
            c.PurchasedQuantity[a] = Checked(c.PurchasedQuantity[a] + quantity);
            c.InventoryValue = Checked(c.InventoryValue + landed_ * 100);
            c.PurchasedCost[a] = Checked(c.PurchasedCost[a] + landed_ * 100);
            cur_.CurCommodity = c;
        });
        step_([&] {
            const CostAndPrice stored =
                PriceFromCost(in_.price.VerifiedCost, in_.price.MarkupValue, in_.price.AdderValue);
            cur_.CurCommodity.UnitCost = stored.unit_cost;
            cur_.CurCommodity.UnitPrice = stored.unit_price;
        });
    }

    void AddToVendor() {
        UpdateHeld("VENDOR.DAT", VendorRecord::kLength, GetVendor, [&] {
            step_([&] {
                const double amount = (Val(t_.commodity_cost) - in_.ticket_checkoff) * 100;
                VendorRecord v = cur_.CurVendor;
                v.YtdAmount = Added(v.YtdAmount, amount);
                v.PtdAmount = Added(v.PtdAmount, amount);
                v.Outstanding = Added(v.Outstanding, amount);
                cur_.CurVendor = v;
            });
        }, PutVendor);
    }

    void AddToShipper() {
        UpdateHeld("SHIPPER.DAT", ShipperRecord::kLength, GetShipper, [&] {
            step_([&] {
                ShipperRecord s = cur_.CurShipper;
                s.ShipperYtdFreight = Added(s.ShipperYtdFreight, freight_ * 100);
                s.ShipperPtdFreight = Added(s.ShipperPtdFreight, freight_ * 100);
                s.ShipperOutstanding = Added(s.ShipperOutstanding, freight_ * 100);
                cur_.CurShipper = s;
            });
        }, PutShipper);
    }

    const LedgerAccountTable& Accounts() const { return *in_.accounts; }

    void PostFreight() {
        step_([&] {
            PostTicketBatch(f_, DebitAccount(Accounts()[kFreightDebit], Accounts()), Accounts()[kPayableCredit],
                            cur_.CurTicket.FreightCost, date_text_, ticket_no_, cur_.CurShipper.ShipperName,
                            description_);
        });
    }

    void PostCheckoff() {
        step_([&] {
            PostTicketBatch(f_, Accounts()[kFallbackDebit], Accounts()[kCheckoffCredit],
                            cur_.CurTicket.CheckoffAmount, date_text_, ticket_no_, cur_.CurVendor.VendorName,
                            description_);
        });
    }

    // The stored next number is always this ticket's plus one.
    void AdvanceNextNumber() {
        step_([&] { cur_.NextTicketRec.NextTicket = CLng(Val(t_.number)); });
        step_([&] { BumpNextTicket(f_, cur_); });
    }

    void PostActivity() {
        step_([&] {
            PostCommodityActivity(f_, cur_, Val(t_.inventory_weight) * 100, landed_,
                                  static_cast<int16_t>(cur_.CommodityNo), DayNumber(date_text_), date_text_);
        });
    }

    void PostCommodityCost() {
        step_([&] {
            const std::string account = CommodityLedgerAccount(f_, cur_.CommodityNo, 1);
            PostTicketBatch(f_, DebitAccount(account, Accounts()), Accounts()[kPayableCredit],
                            cur_.CurTicket.CommodityCost, date_text_, ticket_no_, cur_.CurVendor.VendorName,
                            description_);
        });
    }

    const std::string& f_;
    CurrentRecords& cur_;
    const TicketSaveRequest& in_;
    const TicketTexts& t_;
    GuardedSteps& step_;
    double freight_ = 0;
    double landed_ = 0;
    std::string date_text_;
    std::string ticket_no_;
    std::string description_;
};

}  // namespace

TicketSaveOutcome SaveTicket(const std::string& folder, CurrentRecords& cur, const TicketSaveRequest& request,
                             GuardedSteps& step) {
    return TicketSave(folder, cur, request, step).Run();
}

}  // namespace corvane

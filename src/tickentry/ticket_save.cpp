#include "tickentry/ticket_save.h"

#include <string>
#include <vector>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/current_records.h"
#include "common/commodity/index_damage.h"
#include "common/ledger/journal_posting.h"
#include "common/records/slot_index.h"
#include "common/records/structure_record.h"
#include "common/records/record_io.h"
#include "common/records/unit_of_work.h"
#include "common/settings/date_master.h"
#include "common/settings/system_settings.h"
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/date_text.h"
#include "platform/runtime/number_text.h"
#include "tickentry/accumulator_period.h"
#include "tickentry/ticket_arithmetic.h"

namespace corvane {
namespace {

constexpr int kFreightDebit = 18, kFallbackDebit = 4, kPayableCredit = 6, kCheckoffCredit = 19;
constexpr RecordPlace kSystemPlace{"SYSTEM.DAT", kSystemRecordLength, Access::Read, Share::Default};

// A Long total with an amount added; error 6 when it leaves the Long range (the total is kept).
int32_t Added(int32_t total, double amount) { return CLng(static_cast<double>(total) + amount); }

// One save, its steps in the order they run: every file held and room made, every record worked
// out from the records as stored (so that what another workstation saved meanwhile is added
// to, not overwritten), and then the writes.
class TicketSave {
public:
    TicketSave(const std::string& folder, CurrentRecords& cur, const TicketSaveRequest& request, GuardedSteps& step,
               UnitOfWork& unit)
        : f_(folder), cur_(cur), in_(request), t_(request.texts), step_(step), unit_(&unit) {}

    TicketSaveOutcome Run() {
        BuildRecord();
        // Every file the save writes is held before the first write, so that a file another
        // program holds stops the save with nothing written; the holds last through the closes
        // of the record routines until the save is done.
        UnitOfWork& unit = *unit_;
        unit.Describe("ticket " + TrimBoth(t_.number));
        bool ready = false;
        TicketSaveOutcome found = TicketSaveOutcome::Saved;
        step_([&] {
            try {
                HoldWithSettingsNow(unit);
                found = LookUpAgain();
                if (found == TicketSaveOutcome::Saved) found = PeriodAsChecked();
                // Room for what the save appends: a full disk is met with nothing written.
                if (found == TicketSaveOutcome::Saved) ReserveRoom();
            } catch (const FolderRefusal&) {
                // The clerk has been told which folder, and nothing was written: the ticket stays
                // on the screen as typed, for another Save once the folder is back.
                unit.Release();
                return;
            } catch (const RuntimeError&) {
                unit.Release();  // before the trap's message, which may end the program
                throw;
            }
            ready = true;
        });
        if (!ready) return NotSaved(unit);
        if (found != TicketSaveOutcome::Saved) {
            NotSaved(unit);
            return found;
        }
        // What the screen worked out from records it read before the holds, as they stand now.
        const TicketSaveOutcome now = FiguresAsStored();
        if (step_.left()) return NotSaved(unit);
        if (now != TicketSaveOutcome::Saved) {
            NotSaved(unit);
            return now;
        }
        // Every record worked out before the first write: a total the clerk does not let go on
        // ends the program with nothing written.
        WorkOut();
        if (step_.left()) return NotSaved(unit);

        const TicketSaveOutcome claimed = ClaimSlot();
        if (claimed != TicketSaveOutcome::Saved) return claimed;
        Write("TICKET.DAT", [&] { step_([&] { PutTicket(f_, cur_); }); });
        Write("CONTRACT.DAT", [&] { step_([&] { PutContract(f_, cur_); }); });
        Write("COMMODS.DAT", [&] { step_([&] { PutCommodity(f_, cur_); }); });
        if (cur_.VendorRecNo != 0) Write("VENDOR.DAT", [&] { step_([&] { PutVendor(f_, cur_); }); });
        if (cur_.ShipperRecNo != 0) {
            Write("SHIPPER.DAT", [&] { step_([&] { PutShipper(f_, cur_); }); });
            if (posting_) Write("the freight posting (GENJRNL.DAT)", [&] { PostFreight(); });
        }
        if (cur_.CurTicket.CheckoffAmount > 0 && posting_)
            Write("the check-off posting (GENJRNL.DAT)", [&] { PostCheckoff(); });
        CloseAllFiles();
        Write("NXTICK.DAT", [&] { step_([&] { BumpNextTicket(f_, cur_); }); });
        Write("the commodity activity (DLYPOINT.DAT, DYRATCOM.DAT, MONTHPNT.DAT, MONTHTRL.DAT)",
              [&] { PostActivity(); });
        if (posting_) Write("the commodity cost posting (GENJRNL.DAT)", [&] { PostCommodityCost(); });
        CloseAllFiles();
        // Every write reaches the files here, all of them or none.
        bool committed = false;
        step_([&] {
            unit_->Commit();
            committed = true;
        });
        if (!committed) return NotSaved(*unit_);
        return TicketSaveOutcome::Saved;
    }

private:
    TicketSaveOutcome NotSaved(UnitOfWork& unit) {
        unit.Release();
        CloseAllFiles();
        return TicketSaveOutcome::NotSaved;
    }

    void HoldFiles(UnitOfWork& unit, bool ledger) {
        std::vector<UnitFile> files;
        const auto hold = [&](const char* file, int length) { files.push_back({DataFile(f_, file), length}); };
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
        if (ledger)
            for (UnitFile& f : LedgerPostingFiles(f_)) files.push_back(std::move(f));
        unit.HoldAll(files, in_.hold_wait);
    }

    // Every file the save writes held (HoldFiles), and under the holds the settings it goes by,
    // read as they stand: the accumulator period (DATEMAST.DAT), whether the ticket is posted
    // (SYSTEM.DAT's interface flag with the clerk's choice) and the fixed accounts it posts to
    // (LEDGACCT.DAT). The screen read them at its start or with the commodity: a close on another
    // workstation since, or the settings changed, would have the ticket saved by figures that no
    // program started now goes by. The ledger's files are held where the screen's settings had
    // the ticket posted; where SYSTEM.DAT says so only now, the holds are let go and taken again
    // with them. The period close, the one unit of these programs that writes any of these files,
    // holds COMMODS.DAT with DATEMAST.DAT: none of them is half written while the save holds the
    // commodities.
    void HoldWithSettingsNow(UnitOfWork& unit) {
        bool ledger = in_.posting;
        for (;;) {
            HoldFiles(unit, ledger);
            period_ = AccumulatorPeriodOf(ReadDateMaster(f_, Access::Read));
            const std::string system = ReadRecordBytes(f_, kSystemPlace, 1);
            posting_ = in_.send_to_ledger && SystemSettingsOf(system).InterfaceFlag == 'Y';
            if (!posting_ || ledger) break;
            unit.Release();
            ledger = true;
        }
        if (posting_) accounts_ = LoadLedgerAccounts(f_);
    }

    // A cost the clerk verified was worked out with the ticket in the accumulator of the period the
    // screen read: where that period has moved, the cost is worked out and verified again.
    TicketSaveOutcome PeriodAsChecked() const {
        if (in_.verified_from && period_ != in_.accumulator_period) return TicketSaveOutcome::CostChanged;
        return TicketSaveOutcome::Saved;
    }

    // The contract, the vendor and the shipper the screen found through their indexes, found
    // again now that the files are held: the holds undo the work of a program stopped in the
    // middle of its save, which may have been what the screen found. A key that no longer finds a
    // record holding it stops the save; one found at another record is added to there.
    TicketSaveOutcome LookUpAgain() {
        const auto again = [&](const IndexedMaster& master, const std::string& key, int& record) {
            const int found = master.find(f_, key);
            if (found <= 0 || !MasterRecordHoldsKey(f_, master, found, key)) return false;
            record = found;
            return true;
        };
        if (!again(kIndexedContracts, t_.contract, cur_.ContractSlot)) return TicketSaveOutcome::ContractGone;
        if (cur_.VendorRecNo != 0 && !again(kIndexedVendors, t_.vendor, cur_.VendorRecNo))
            return TicketSaveOutcome::VendorGone;
        if (cur_.ShipperRecNo != 0 && !again(kIndexedShippers, t_.shipper, cur_.ShipperRecNo))
            return TicketSaveOutcome::ShipperGone;
        if (in_.verified_from && !CostAsVerified(*in_.verified_from)) return TicketSaveOutcome::CostChanged;
        return TicketSaveOutcome::Saved;
    }

    // The cost the clerk verified was worked out from the commodity as the screen read it: it is
    // stored only while the commodity's record holds those figures still.
    bool CostAsVerified(const CommodityRecord& shown) const {
        const int slot = FindListSlot(cur_.CommodityKeyList, shown.CommodityId);
        if (slot <= 0) return false;
        RecordFile& commodities = unit_->File(DataFile(f_, "COMMODS.DAT"));
        return SameCostFigures(DecodeRecord<CommodityRecord>(commodities.Get(slot)), shown);
    }

    // The figures the screen worked out from records it read before the holds (its start, a
    // look-up, its last check), taken from the records as stored now: where they change what the
    // screen showed, the save stops with nothing written and the record as stored is handed back.
    TicketSaveOutcome FiguresAsStored() {
        bool prices_change = in_.prices_change;
        TicketSaveOutcome now = PriceSettingNow(prices_change);
        if (now == TicketSaveOutcome::Saved) now = CostNow(prices_change);
        if (now == TicketSaveOutcome::Saved) now = CheckoffNow();
        return now;
    }

    // The price-change flag of COMLOCK.DAT, which another workstation's Alter Price switches. It is
    // one record that no unit writes, read as it stands (one not read leaves the screen's flag).
    TicketSaveOutcome PriceSettingNow(bool& prices_change) {
        CurrentRecords lock;
        GetPriceLock(f_, lock);
        if (lock.PriceLockFlag.empty()) return TicketSaveOutcome::Saved;
        prices_change = PricesChange(lock.PriceLockFlag);
        if (prices_change == in_.prices_change) return TicketSaveOutcome::Saved;
        cur_.PriceLockRecord = lock.PriceLockRecord;
        cur_.PriceLockFlag = prices_change ? "Y" : "N";
        return TicketSaveOutcome::PriceSettingChanged;
    }

    // The inventory commodity as stored with the ticket in its stock, and the cost and price to
    // store: the one the clerk verified where the dialog showed it (LookUpAgain has found its
    // figures unchanged), else the check made again on the commodity as stored now, as the screen
    // makes it; where that check asks for verification, nothing is written.
    TicketSaveOutcome CostNow(bool prices_change) {
        bool read = false;
        CommodityRecord stored;
        step_([&] {
            RecordFile& commodities = unit_->File(DataFile(f_, "COMMODS.DAT"));
            stored = DecodeRecord<CommodityRecord>(commodities.Get(cur_.CommodityNo));
            read = true;
        });
        if (!read) return TicketSaveOutcome::NotSaved;
        const bool verified = in_.verified_from.has_value();
        const CostCheck check = CheckCost(step_, stored, in_.price, Val(t_.commodity_cost), freight_,
                                          Val(t_.inventory_weight), period_, prices_change && !verified);
        stock_ = check.result.held;
        cost_ = verified ? in_.price : check.result.check;
        if (verified || !check.result.verify) return TicketSaveOutcome::Saved;
        cur_.CurCommodity = stored;
        return TicketSaveOutcome::CostToVerify;
    }

    // The check-off the vendor's rate gives the ticket, as the screen works it out: where the
    // vendor as stored gives another than the vendor the screen looked up, nothing is written.
    TicketSaveOutcome CheckoffNow() {
        if (cur_.VendorRecNo == 0) return TicketSaveOutcome::Saved;
        bool read = false;
        VendorRecord stored;
        step_([&] {
            stored = DecodeRecord<VendorRecord>(unit_->File(DataFile(f_, "VENDOR.DAT")).Get(cur_.VendorRecNo));
            read = true;
        });
        if (!read) return TicketSaveOutcome::NotSaved;
        const auto checkoff = [&](const VendorRecord& v) {
            return VendorCheckoff(v.CommodityNumbers, v.CheckoffRates, FindListSlot(cur_.CommodityKeyList, t_.commodity),
                                  Val(t_.pay_weight), cur_.CurContract.ContractUnitWeight)
                .text;
        };
        std::string shown, now;
        step_([&] {
            shown = checkoff(cur_.CurVendor);
            now = checkoff(stored);
        });
        if (shown == now) return TicketSaveOutcome::Saved;
        cur_.CurVendor = stored;
        return TicketSaveOutcome::CheckoffChanged;
    }

    // Room for every record the save writes: its slot's ticket and index record, the masters'
    // records, one new node of each activity chain and up to two journal lines a batch.
    void ReserveRoom() {
        const auto records = [&](const char* file, int length) {
            return RecordFile(DataFile(f_, file), length, Access::Read, Share::Default).RecordCount();
        };
        const auto reserve = [&](const char* file, int length, int64_t count) {
            UnitOfWork::ReserveRecords(DataFile(f_, file), length, count);
        };
        const int free_slot = FindTicket(f_, "");
        if (free_slot > 0) {
            reserve("TICKET.DAT", TicketRecord::kLength, free_slot);
            reserve("TICKLIST.DAT", kTicketIndex.record_length, (free_slot - 1) / kTicketIndex.slots_per_record + 1);
        }
        reserve("CONTRACT.DAT", ContractRecord::kLength, cur_.ContractSlot);
        reserve("COMMODS.DAT", CommodityRecord::kLength, cur_.CommodityNo);
        if (cur_.VendorRecNo != 0) reserve("VENDOR.DAT", VendorRecord::kLength, cur_.VendorRecNo);
        if (cur_.ShipperRecNo != 0) reserve("SHIPPER.DAT", ShipperRecord::kLength, cur_.ShipperRecNo);
        reserve("NXTICK.DAT", NextTicketRecord::kLength, 1);
        reserve("DLYPOINT.DAT", DayPointerRecord::kLength, kDaySlots);
        reserve("DYRATCOM.DAT", DayActivityRecord::kLength, records("DYRATCOM.DAT", DayActivityRecord::kLength) + 1);
        reserve("MONTHPNT.DAT", MonthPointerRecord::kLength, records("MONTHPNT.DAT", MonthPointerRecord::kLength) + 1);
        reserve("MONTHTRL.DAT", MonthTotalRecord::kLength, records("MONTHTRL.DAT", MonthTotalRecord::kLength) + 1);
        if (posting_) {
            const int batches = 1 + (cur_.ShipperRecNo != 0 ? 1 : 0) + (cur_.CurTicket.CheckoffAmount > 0 ? 1 : 0);
            ReserveLedgerLines(f_, 2 * batches, date_text_);
        }
    }

    // Every record the save writes, worked out from the records as they are stored now (no
    // other program can change them while they are held).
    void WorkOut() {
        step_([&] { GetContract(f_, cur_); });
        AddToContract();
        step_([&] { landed_ = Val(t_.commodity_cost) + freight_; });
        AddStockAndCost();
        if (cur_.VendorRecNo != 0) {
            step_([&] { GetVendor(f_, cur_); });
            AddToVendor();
        }
        ticket_no_ = cur_.CurTicket.TicketNo;
        step_([&] { description_ = GrainInvoiceDescription(ticket_no_, cur_.CurTicket.ShrunkWeightPay); });
        if (cur_.ShipperRecNo != 0) {
            step_([&] { GetShipper(f_, cur_); });
            AddToShipper();
        }
        // The stored next number is always this ticket's plus one.
        step_([&] { cur_.NextTicketRec.NextTicket = CLng(Val(t_.number)); });
        CloseAllFiles();
    }

    // One write of the save, named for the account of a save that ends part-way.
    template <class Body>
    void Write(std::string what, const Body& body) {
        unit_->Writing(std::move(what));
        body();
        unit_->Written();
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
        unit_->Writing("TICKLIST.DAT");
        step_([&] { claim = EnterTicket(f_, t_.number); });
        CloseAllFiles();
        // A number on file or a full index is refused with nothing written.
        if (claim.entry == SlotEntry::Entered) unit_->Written();
        else unit_->Writing("");
        if (claim.entry == SlotEntry::OnFile) return TicketSaveOutcome::OnFile;
        if (claim.slot == 0) return TicketSaveOutcome::NoRoom;
        cur_.TicketSlot = claim.slot;
        return TicketSaveOutcome::Saved;
    }

    void AddToContract() {
        ContractRecord& c = cur_.CurContract;
        const TicketRecord& t = cur_.CurTicket;
        step_([&] { c.DeliveredFreight = Added(c.DeliveredFreight, t.FreightCost); });
        step_([&] { c.DeliveredCost = Added(c.DeliveredCost, t.CommodityCost); });
        step_([&] { c.DeliveredQuantity = Added(c.DeliveredQuantity, t.ShrunkWeightPay); });
    }

    // The inventory commodity as CostNow left it, with the cost it chose and its price.
    void AddStockAndCost() {
        cur_.CurCommodity = stock_;
        step_([&] {
            const CostAndPrice stored = PriceFromCost(cost_.VerifiedCost, cost_.MarkupValue, cost_.AdderValue);
            cur_.CurCommodity.UnitCost = stored.unit_cost;
            cur_.CurCommodity.UnitPrice = stored.unit_price;
        });
    }

    void AddToVendor() {
        step_([&] {
            const double amount = (Val(t_.commodity_cost) - in_.ticket_checkoff) * 100;
            VendorRecord v = cur_.CurVendor;
            v.YtdAmount = Added(v.YtdAmount, amount);
            v.PtdAmount = Added(v.PtdAmount, amount);
            v.Outstanding = Added(v.Outstanding, amount);
            cur_.CurVendor = v;
        });
    }

    void AddToShipper() {
        step_([&] {
            ShipperRecord s = cur_.CurShipper;
            s.ShipperYtdFreight = Added(s.ShipperYtdFreight, freight_ * 100);
            s.ShipperPtdFreight = Added(s.ShipperPtdFreight, freight_ * 100);
            s.ShipperOutstanding = Added(s.ShipperOutstanding, freight_ * 100);
            cur_.CurShipper = s;
        });
    }

    const LedgerAccountTable& Accounts() const { return accounts_; }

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
    CommodityRecord stock_;  // the inventory commodity as stored, the ticket in its stock
    PriceCheck cost_;        // the cost to store, with the markup and adder of its price
    std::string date_text_;
    std::string ticket_no_;
    std::string description_;
    UnitOfWork* unit_;
    // The settings as they stand under the holds (HoldWithSettingsNow).
    int16_t period_ = 1;
    bool posting_ = false;
    LedgerAccountTable accounts_;
};

}  // namespace

TicketSaveOutcome SaveTicket(const std::string& folder, CurrentRecords& cur, const TicketSaveRequest& request,
                             GuardedSteps& step, UnitOfWork& unit) {
    const TicketSaveOutcome outcome = TicketSave(folder, cur, request, step, unit).Run();
    unit.Release();
    return outcome;
}

}  // namespace corvane

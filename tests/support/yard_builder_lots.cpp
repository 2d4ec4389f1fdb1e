// The lot side of the yard builder: lots, accounts, agreements, the day calendar and pen maps.
#include "common/text/day_numbers.h"
#include "common/text/text_helpers.h"
#include "support/demo_dice.h"
#include "support/yard_builder.h"

namespace corvane {

// Writes the lot's key into LOTLIST.DAT slot `number` and the whole lot into LOTDATA.DAT record
// `number`. lots_ only grows, so putting lot 3 after lot 7 still leaves AddLot at 8.
YardBuilder& YardBuilder::PutLot(int32_t number, const LotRecord& lot) {
    LotListRecord slot;
    slot.LotId = lot.LotId;
    slot.Carried9 = " ";
    Put(kLotListFile, number, slot);
    Put(kLotDataFile, number, lot);
    lots_ = std::max(lots_, static_cast<int>(number));
    return *this;
}

int32_t YardBuilder::AddLot(const LotRecord& lot) {
    const int32_t number = lots_ + 1;
    PutLot(number, lot);
    return number;
}

int32_t YardBuilder::AddAccount(const AccountRecord& account, int type) {
    // Account numbers come from this builder's own count, not from the files, and the same number
    // indexes ACCOUNTS.DAT, ACCTTYPE.DAT and the list slot.
    const int32_t number = ++accounts_;
    Put(kAccountFile, number, account);
    AccountTypeRecord kind;
    kind.AccountType = CodeText(type);
    Put(kAccountTypeFile, number, kind);
    // Accounts 1 to kSlots share list record 1 and the next kSlots share record 2; the slot within
    // the record is (number - 1) % kSlots + 1.
    const int64_t list_record = (number - 1) / AccountListRecord::kSlots + 1;
    AccountListRecord list = RecordCount(kAccountListFile) >= list_record
                                 ? Get<AccountListRecord>(kAccountListFile, list_record)
                                 : AccountListRecord{};
    // A list record that is all NULs (never written, or newly made) gets every slot set empty
    // first, so its unused slots hold what SetAccountSlot writes for an empty id.
    if (list.AccountSlots == Nuls(AccountListRecord::kLength)) {
        for (int k = 1; k <= AccountListRecord::kSlots; ++k) SetAccountSlot(list, k, "");
    }
    SetAccountSlot(list, (number - 1) % AccountListRecord::kSlots + 1, account.AccountId);
    Put(kAccountListFile, list_record, list);
    return number;
}

int32_t YardBuilder::AddAgreement(int16_t account, int slot, const AgreementRecord& agreement) {
    // The agreement is appended first so that its record number can go into the account's pointer
    // slot.
    const int32_t number = Append(kAgreementFile, agreement);
    AgreementPointerRecord pointers = RecordCount(kAgreementPointerFile) >= account
                                          ? Get<AgreementPointerRecord>(kAgreementPointerFile, account)
                                          : AgreementPointerRecord{};
    if (pointers.AgreementCodes == Nuls(kAgreementSlots)) pointers.AgreementCodes = std::string(kAgreementSlots, ' ');
    // `slot` is 1-based and the code stored is the agreement type's first character. For example,
    // a partnership puts "P" in position 1.
    pointers.AgreementCodes[static_cast<size_t>(slot - 1)] = agreement.AgreementType[0];
    pointers.AgreementPointers[static_cast<size_t>(slot - 1)] = number;
    Put(kAgreementPointerFile, account, pointers);
    return number;
}

int32_t YardBuilder::AddPartnership(int16_t owner, const std::vector<std::pair<int16_t, int16_t>>& partners) {
    AgreementRecord agreement;
    agreement.AgreementType = "P";
    agreement.AgreementAccount = owner;
    int k = 0;
    // Partners are numbered from 1 in the order given.
    for (auto [account, share] : partners) SetPartner(agreement, ++k, account, share);
    agreement.AgreementCode = " ";
    return AddAgreement(owner, 1, agreement);
}

YardBuilder& YardBuilder::CalendarDays(const std::string& first, const std::string& last) {
    // Each day from first to last inclusive is stored at its DayNumber record; a first date after
    // the last writes nothing.
    for (int32_t julian = JulianDay(first); julian <= JulianDay(last); ++julian) {
        const std::string text = DateText(julian);
        CalendarDayRecord day;
        day.CalendarDate = text;
        day.CalendarUpdated = "Y";
        Put(kCalendarFile, DayNumber(text), day);
    }
    return *this;
}

template <class Node>
void YardBuilder::LinkMapNode(const FileLayout& links, const FileLayout& nodes, int16_t owner, const Node& node) {
    // An owner with no link record yet starts from a default MapLinkRecord, whose MapFirst is the
    // head that Link reads and advances.
    MapLinkRecord link = RecordCount(links) >= owner ? Get<MapLinkRecord>(links, owner) : MapLinkRecord{};
    Link(nodes, link.MapFirst, node);
    Put(links, owner, link);
}

YardBuilder& YardBuilder::MapLotToPen(int16_t lot, int16_t pen, int16_t head) {
    // The one pairing is recorded twice, under the lot and under the pen, so each side's chain
    // reaches the other.
    LinkMapNode(kLotMapLinkFile, kLotPenMapFile, lot, LotPenMapNode{lot, pen, head, 0, Nuls(6)});
    LinkMapNode(kPenMapLinkFile, kPenLotMapFile, pen, PenLotMapNode{pen, lot, head, 0, Nuls(6)});
    return *this;
}

}  // namespace corvane

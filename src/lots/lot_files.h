#pragma once
// Where the lot-side records live and how each use opens them (common/records/file_layout.h),
// as the period close, its billing pass and the payments program open the files while other
// programs of the product may have them open too:
//   kOpenDenyWriters  read and write, other writers denied: the roll-forward's LOTDATA.DAT,
//                     LOTLIST.DAT, LOTSTAT.DAT, LOTINFO.DAT (held for the run) and each charge
//                     chain file (per walk); DRUGS.DAT and AGREEMNT.DAT in the period roll;
//                     PAYMENTS.DAT while a payment is posted
//   kOpenRead         read only, no clause: the billing pass's chain, movement and map files,
//                     ACCOUNTS.DAT, ACCTLIST.DAT and FEES.DAT; INS.DAT for the billing history
//   kOpenReadDenyWriters  read, other writers denied: the billing pass's PENS.DAT
//   kOpenPlain        read and write, no clause: the billing pass's LOTSTAT.DAT, NXTINVC.DAT,
//                     FBTOTPNT.DAT and STATMENT.DAT; BILLHIST.DAT; AGREEPNT.DAT, ACCTTYPE.DAT,
//                     MASTER.DAT, AGREEMNT.DAT where only read; ACCOUNTS.DAT in the
//                     roll-forward; LOTINFO.DAT in the older roll-forward and in the payments
#include <cstdint>
#include <string>
#include <vector>

#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "lots/period_records.h"
#include "common/records/file_layout.h"

namespace corvane {

inline constexpr FileLayout kLotListFile{"LOTLIST.DAT", LotListRecord::kLength};
inline constexpr FileLayout kLotDataFile{"LOTDATA.DAT", LotRecord::kLength};
inline constexpr FileLayout kLotInfoFile{"LOTINFO.DAT", LotInfoRecord::kLength};
inline constexpr FileLayout kLotStatFile{"LOTSTAT.DAT", LotStatRecord::kLength};
inline constexpr FileLayout kRationChainFile{"LOTRTN.DAT", LotRationRecord::kLength};
inline constexpr FileLayout kSpecialRationChainFile{"LOTSPRTN.DAT", LotRationRecord::kLength};
inline constexpr FileLayout kLockedRationChainFile{"LOCKRTN.DAT", LockedRationRecord::kLength};
inline constexpr FileLayout kFeeChainFile{"LOTFEE.DAT", LotFeeRecord::kLength};
inline constexpr FileLayout kCreditChainFile{"LOTCRED.DAT", LotCreditRecord::kLength};
inline constexpr FileLayout kCommodityChainFile{"LOTCOMM.DAT", LotCommodityRecord::kLength};
inline constexpr FileLayout kCattleNoteChainFile{"LOTCNOTE.DAT", CattleNoteRecord::kLength};
inline constexpr FileLayout kDailyRationChainFile{"LOTDRTN.DAT", DailyRationRecord::kLength};
inline constexpr FileLayout kMovementFile{"INS.DAT", MovementRecord::kLength};
inline constexpr FileLayout kLotMapLinkFile{"LMAPLINK.DAT", MapLinkRecord::kLength};
inline constexpr FileLayout kLotPenMapFile{"LOTPMAP.DAT", LotPenMapNode::kLength};
inline constexpr FileLayout kPenMapLinkFile{"PMAPLINK.DAT", MapLinkRecord::kLength};
inline constexpr FileLayout kPenLotMapFile{"PENMAP.DAT", PenLotMapNode::kLength};
inline constexpr FileLayout kCalendarFile{"CALENDAR.DAT", CalendarDayRecord::kLength};
inline constexpr FileLayout kClassNameFile{"CLASS.DAT", ClassNameRecord::kLength};
inline constexpr FileLayout kNextInvoiceFile{"NXTINVC.DAT", NextInvoiceRecord::kLength};
inline constexpr FileLayout kAccountPointerFile{"FBTOTPNT.DAT", AccountPointerRecord::kLength};
inline constexpr FileLayout kStatementFile{"STATMENT.DAT", StatementRecord::kLength};
inline constexpr FileLayout kBillingMiscFile{"BMISC.DAT", BillingMiscRecord::kLength};
inline constexpr FileLayout kLotSummaryFile{"MAINTAIN.DAT", LotSummaryRecord::kLength};
inline constexpr FileLayout kBillingHistoryFile{"BILLHIST.DAT", BillingHistoryRecord::kLength};
inline constexpr FileLayout kPaymentFile{"PAYMENTS.DAT", PaymentRecord::kLength};

// A lot of the lot list: its number (LOTLIST.DAT and LOTDATA.DAT record) and ID.
struct ListedLot {
    int32_t number;
    std::string id;
};

// The lots to roll, in ascending lot number: LOTLIST.DAT records 1 to the LOTDATA.DAT count + 1
// (records past the end read as NULs) whose ID is neither 8 blanks nor 8 NULs.
std::vector<ListedLot> ReadLotList(const RecordFile& lot_list, int64_t lot_data_count);

// A lot's main billing record as the roll-forward takes it: MainInfoRecord when it lies in
// 1 to LOTINFO.DAT's length / 256 (unrounded: whole records only), else 0 (none yet).
int32_t ValidMainInfoRecord(int32_t main_info_record, const RecordFile& lot_info);

// Appends a billing record at LOTINFO.DAT's count + 1, all zero bytes but for its account, and
// writes it at once; the lot record (written by the caller with its other changes) names it:
//  - the main record: InfoAccount = the lot's OwnerAccount, and MainInfoRecord = its number;
//  - a partner's record: InfoAccount = the partner, InfoLot = the lot number, NextInfoRecord =
//    the lot's old PartialInfoHead, and PartialInfoHead = its number (the head of the chain).
// Returns the new record's number.
int32_t AppendMainBillingRecord(RecordFile& lot_info, LotRecord& lot);
int32_t AppendPartnerBillingRecord(RecordFile& lot_info, LotRecord& lot, int32_t lot_number, int16_t partner);

}  // namespace corvane

#pragma once
// The open items of one billing record: its feedlot charges, its feed finance charges, and the
// principal and the interest of each of its cattle notes, each with the billed balance still
// unpaid ("previous") and the whole open balance ("total"), in cents.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/records/file_layout.h"

#include "lots/chain_records.h"
#include "lots/lot_records.h"
#include "platform/files/record_file.h"

namespace corvane {

struct OpenBalance {
    int32_t previous = 0;
    int32_t total = 0;
};

// Chain walks stop at these many records.
inline constexpr int kRationChainLimit = 500;
inline constexpr int kFeeChainLimit = 350;
inline constexpr int kCreditChainLimit = 100;
inline constexpr int kNoteChainLimit = 100;
inline constexpr int kPartnerChainLimit = 33;

// A chain file opened (read only) at its first use and kept open for the walks that follow:
// an empty chain opens nothing, so a yard that has never had a chain of that kind needs no file.
class ChainFile {
public:
    ChainFile(std::string folder, const FileLayout& layout) : folder_(std::move(folder)), layout_(layout) {}
    const RecordFile& get();

private:
    std::string folder_;
    FileLayout layout_;
    std::optional<LayoutFile> file_;
};

// The chain files the feedlot balance recomputes the period's charges and credits from.
struct ChargeChainFiles {
    ChainFile& rations;  // LOTRTN.DAT
    ChainFile& fees;     // LOTFEE.DAT
    ChainFile& credits;  // LOTCRED.DAT
};

// Elements (1) and (2) of the feedlot charges and the credits as the chains sum them; every
// other figure as stored. Sums beyond a Long are run-time error 6.
LotInfoRecord WithChainTotals(LotInfoRecord info, ChargeChainFiles chains);

OpenBalance FeedlotBalance(const LotInfoRecord& info);
OpenBalance FeedFinanceBalance(const LotInfoRecord& info);
OpenBalance NotePrincipalBalance(const CattleNoteRecord& note);
OpenBalance NoteInterestBalance(const CattleNoteRecord& note);

}  // namespace corvane

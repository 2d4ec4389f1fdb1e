/*
 * Turns a contract record into the text the ticket screen shows, and finds the contract's
 * commodity number in the commodity key list.
 */
#include "common/commodity/contract_labels.h"

#include <cstdint>

#include "common/commodity/commodity_files.h"
#include "common/text/formatters.h"
#include "common/text/text_helpers.h"
#include "platform/runtime/number_text.h"

namespace corvane {
namespace {

// Divides by 100 and right-justifies the result with two decimals. For example, 1550 in width 7
// gives "  15.50".
std::string Hundredths(int32_t value_x100, int width) {
    return PadLeft(FormatAmountNoCommas(value_x100 / 100.0, 2), width);
}

}  // namespace

ContractLabels ContractLabelsOf(const ContractRecord& contract) {
    ContractLabels labels;
    const std::string& type = contract.ContractType;
    if (type == "D" || type == "P") {
        // The amount is widened to 64 bits, so the subtraction cannot overflow.
        const int64_t delivered = type == "D" ? contract.DeliveredCost : contract.DeliveredQuantity;
        const double left = (static_cast<int64_t>(contract.ContractAmount) - delivered) / 100.0;
        const std::string left_text = FormatAmountNoCommas(left, 2);
        labels.has_amounts = true;
        labels.balance = PadLeft(left_text, 10) + " LEFT";
        labels.delivered = PadLeft(FormatAmountNoCommas(delivered / 100.0, 2), 10) + " DELIVERED";
        // Fullness is judged on the two-decimal text, so it matches the label: 1000.00 less
        // 1000.00 gives "0.00", which counts as full.
        labels.full = Val(left_text) <= 0;
    }
    labels.moistures = Hundredths(contract.BaseMoisture1, 7) + " " + Hundredths(contract.BaseMoisture2, 7);
    labels.test_weight = "TEST WT =  " + FormatFixed(contract.BaseTestWeight / 100.0, 2);
    return labels;
}

int ContractCommodityNo(const ContractRecord& contract, const std::string& commodity_key_list) {
    const std::string& id = contract.CommodityId;
    // A blank ID gives 0 without searching the list.
    return TrimBoth(id).empty() ? 0 : FindListSlot(commodity_key_list, id);
}

}  // namespace corvane

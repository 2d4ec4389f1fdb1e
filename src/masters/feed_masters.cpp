/*
 * Tests drug records for emptiness and rolls their period pairs forward, computing new base
 * figures before shifting each pair.
 */
#include "masters/feed_masters.h"

#include "platform/runtime/conversions.h"

namespace corvane {

bool IsEmptyDrug(const DrugRecord& drug) {
    for (char c : drug.DrugId)
        if (c != ' ' && c != '\0') return false;
    return true;
}

void RollDrugRecord(DrugRecord& drug) {
    // Both figures are formed in 64 bits and checked by CLng before any field is assigned. An
    // overflow therefore leaves the record whole. Example: on hand 5000, purchased[1] 10, out[1] 4
    // gives 5000 - 1000 + 400 = 4400.
    const int32_t base_quantity =
        CLng(int64_t{drug.DrugInventoryQuantity} - 100 * int64_t{drug.DrugPurchasedQuantity[1]} +
             100 * int64_t{drug.DrugQuantityOut[1]});
    const int32_t base_cost = CLng(int64_t{drug.DrugInventoryValue} - drug.DrugPurchasedCost[1] +
                                   drug.DrugCostOut[1]);
    drug.DrugBaseQuantity = base_quantity;
    drug.DrugBaseCost = base_cost;
    for (auto* pair : {&drug.DrugPurchasedQuantity, &drug.DrugPurchasedCost, &drug.DrugQuantityOut,
                       &drug.DrugCostOut}) {
        (*pair)[0] = (*pair)[1];
        (*pair)[1] = 0;
    }
}

}  // namespace corvane

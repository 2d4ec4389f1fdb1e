#pragma once
// The lot side of a demo yard, written from a seed and a size so that the period close can
// really close it: customer accounts with their account list and types, owners and
// partnerships, lots with a main billing record and a partner record per partner, charge
// chains of every kind, movements in and out, pen maps, the yard summary lot, the day calendar
// of the period, earlier periods' billing history and payments, and the Quicken tables.
//
// Every figure agrees with the records it sums: a billing record's period charges are its
// ration and fee chain amounts, its earlier figures the sum of its billing history, its
// payments the sum of its payment chain; a lot's head counts follow its movements and its pens
// hold its head on hand. The same seed and size give the same bytes.
#include <cstdint>

#include "support/demo_yard.h"
#include "support/yard_builder.h"

namespace corvane {

struct DemoLotsSummary {
    int accounts = 0;
    int lots = 0;               // with the yard summary lot
    int billing_records = 0;
    int chain_records = 0;      // charge chains, daily rations and movements
};

// Writes the lot side into the builder's folder; commodities 1 to commodity_count exist.
DemoLotsSummary WriteDemoLots(YardBuilder& yard, uint32_t seed, YardSize size, int commodity_count);

}  // namespace corvane

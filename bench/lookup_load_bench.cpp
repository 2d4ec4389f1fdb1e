// Building the vendor pick list over a large vendor file: read the index, sort the IDs, read
// each vendor record in ID order and fill the grid. It should stay well under 100 ms for
// 10,000 vendors.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lookups/id_pick_list.h"
#include "platform/forms/application.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

constexpr int kVendors = 10000;

// A data folder of 10,000 vendors whose IDs are in no particular slot order.
struct VendorYard {
    TempFolder dir;
    VendorYard() {
        YardBuilder yard(dir.path());
        yard.StandardSettings();
        for (int slot = 1; slot <= kVendors; ++slot) {
            char id[12];
            std::snprintf(id, sizeof id, "V%05d", slot * 7919 % 10007);
            yard.AddVendor(MakeVendor(id, std::string("VENDOR NAME ") + id));
        }
    }
};

class AskingForm : public Form {
public:
    explicit AskingForm(Application& app) : Form(app, "frmTckt") { SetLayout({{txtVend, lblAcid, txtShip}}); }
    TextBox txtVend{*this, "txtVend"};
    Label lblAcid{*this, "lblAcid"};
    TextBox txtShip{*this, "txtShip"};
};

void BM_VendorPickListLoad(benchmark::State& state) {
    static VendorYard yard;
    Application app;
    app.SetDataFolder(yard.dir.path());
    AskingForm asking(app);
    IdPickList pop(app, "popVEND1", kVendorMaster, {&asking.txtVend, &asking.lblAcid, &asking.txtShip});
    for (auto _ : state) {
        pop.Load();
        if (pop.SSDBGrid1.Rows() != kVendors) state.SkipWithError("not every vendor listed");
        pop.Unload();
    }
    state.SetItemsProcessed(state.iterations() * kVendors);
}
BENCHMARK(BM_VendorPickListLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace corvane

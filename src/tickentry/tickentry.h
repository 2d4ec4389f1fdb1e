#pragma once
// The ticket entry program: its one screen and the pick lists and date picker it opens from the
// small buttons beside the key fields.
#include "common/commodity/current_records.h"
#include "lookups/commodity_pick_list.h"
#include "lookups/contract_pick_list.h"
#include "lookups/date_picker.h"
#include "lookups/id_pick_list.h"
#include "lookups/picked_date.h"
#include "platform/forms/program.h"
#include "tickentry/frm_chnge.h"
#include "tickentry/frm_tckt.h"

namespace corvane {

class TickEntry : public Program {
public:
    explicit TickEntry(Application& app);
    Form& StartupForm() override { return frmTckt; }

    Application& app;
    CurrentRecords records;  // the current records of the commodity files, shared by the forms
    FrmTckt frmTckt;
    ContractPickList popCont1;
    IdPickList popVEND1;
    IdPickList popShip4;
    CommodityPickList popComm4;
    CommodityPickList popComm5;
    PickedDate pickedDate;  // the date the date picker hands back
    DatePicker frmDate4;
    FrmChnge frmChnge;  // the price verification dialog
};

}  // namespace corvane

// The ticket screen's two saved options: auto-increment of the ticket number and sending to the
// ledger, records 1 and 2 of its report option block in WRPTDFLT.DAT.
#include "common/text_helpers.h"
#include "platform/files/record_file.h"
#include "platform/forms/application.h"
#include "platform/runtime/number_text.h"
#include "tickentry/frm_tckt.h"

namespace corvane {
namespace {

constexpr int kOptionRecordLength = 32;

int64_t OptionRecord(int16_t report, int k) { return 32 * static_cast<int64_t>(report) - 32 + k; }

double OptionValue(const RecordFile& file, int64_t record) {
    std::string text = file.Get(record);
    return Val(TrimBoth(NulsToSpaces(text)));
}

}  // namespace

void FrmTckt::GetReportDefault(int16_t reportrec) {
    RecordFile options(DataFile(folder(), "WRPTDFLT.DAT"), kOptionRecordLength, Access::ReadWrite, Share::Shared);
    const double auto_increment = OptionValue(options, OptionRecord(reportrec, 1));
    const double send_to_ledger = OptionValue(options, OptionRecord(reportrec, 2));
    options.Close();
    (auto_increment == 2 ? optNo : optYes).SetValue(true);
    (send_to_ledger == 1 ? OptIYes : OptIno).SetValue(true);
    app().DoEvents();
}

void FrmTckt::SaveReportDefault(int16_t reportrec) {
    RecordFile options(DataFile(folder(), "WRPTDFLT.DAT"), kOptionRecordLength, Access::ReadWrite, Share::Shared);
    if (optYes.Value() || optNo.Value()) options.Put(OptionRecord(reportrec, 1), optYes.Value() ? "1" : "2");
    if (OptIYes.Value() || OptIno.Value()) options.Put(OptionRecord(reportrec, 2), OptIYes.Value() ? "1" : "2");
    options.Close();
    app().DoEvents();
}

}  // namespace corvane

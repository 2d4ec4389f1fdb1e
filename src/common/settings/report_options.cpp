/*
 * Maps a report number and an option number to a WRPTDFLT.DAT record, then reads or writes that
 * record through a ReportOptionFile that the caller holds open for its whole Get or Save.
 * OptionChoice turns a value read back into an option-button choice.
 */
#include "common/settings/report_options.h"

#include "common/text/text_helpers.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"

namespace corvane {

int16_t ReportOptionRecord(int report, int option) {
    // 32 * n is an Integer product before the offset is added, as the forms compute it.
    const int16_t base = CInt(static_cast<int32_t>(32) * CInt(static_cast<int32_t>(report)));
    // Report 3, option 5: base is 96, so the record is 96 - 32 + 5 = 69.
    return CInt(static_cast<int32_t>(base) - 32 + option);
}

ReportOptionFile::ReportOptionFile(const std::string& data_folder)
    : file_(DataFile(data_folder, "WRPTDFLT.DAT"), kReportOptionLength, Access::ReadWrite, Share::Shared) {}

std::string ReportOptionFile::Text(int report, int option) const {
    return TrimBoth(NulsToSpaces(file_.Get(ReportOptionRecord(report, option))));
}

double ReportOptionFile::Value(int report, int option) const { return Val(Text(report, option)); }

void ReportOptionFile::Write(int report, int option, const std::string& value) {
    file_.Put(ReportOptionRecord(report, option), value);  // blank-padded or cut to 32
}

int OptionChoice(double code, int count) {
    for (int choice = 2; choice <= count; ++choice) {
        // The comparison is exact, so a stored 2.5 matches no button and falls back to 1.
        if (code == choice) return choice;
    }
    return 1;
}

}  // namespace corvane

#pragma once
// REPORT, the preview of the ticket report: the report file as pages, "&Back" and "&Next" to
// page, a print button that prints the whole document and closes, "E&xit", and a clock. Every
// time the form becomes active it lays the report file out again and shows page 1.
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "tickreport/preview_box.h"
#include "tickreport/report_output.h"

namespace corvane {

class FrmReport : public Form {
public:
    explicit FrmReport(Application& app);

    // The report run: the file and the settings to show it with, then Show.
    void ShowReport(const PreviewRequest& request);

    PreviewBox vsPrinter1{*this, "vsPrinter1"};
    Frame Frame1{*this, "Frame1"};
    Button SSCommand2{*this, "SSCommand2", "&Back"};
    Button SSCommand3{*this, "SSCommand3", "&Next"};
    Button SSCommand7{*this, "SSCommand7", "E&xit"};
    Button SSCommand1{*this, "SSCommand1"};
    Panel SSTimer{*this, "SSTimer"};
    Timer Timer1{*this, "Timer1", 100};

private:
    void ApplySettings();
    void Activated();

    PreviewRequest request_;
};

}  // namespace corvane

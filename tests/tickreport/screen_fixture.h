#pragma once
// The ticket report program on the report yard, driven headless, printing to recorded print
// services with the yard's printer "yard-office" and a second one, "laser-2".
#include <gtest/gtest.h>

#include "platform/forms/driver.h"
#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "report_fixture.h"
#include "tickreport/tickreport.h"

namespace corvane::testing {

class ScreenTest : public ReportTest {
protected:
    ScreenTest() {
        app.SetDataFolder(dir.path());
        printers.SetPrinters({"laser-2", "yard-office"});
        printers.SetDefaultPrinter("laser-2");
    }

    void Start() {
        program.Start();
        ASSERT_TRUE(screen.IsVisible());
    }
    // The range of March 2011 typed into the date boxes.
    void TypeMarch() {
        driver.TypeInto(screen.txtDate, "03-01-11");
        driver.TypeInto(screen.txtDat1, "03-31-11");
    }
    std::string Record(const std::string& file, int length, int64_t record) const {
        return yard.ReadRecordBytes(file, length, record);
    }
    // Option k of block 41 as stored.
    std::string Option(int k) const { return Record("WRPTDFLT.DAT", 32, 1280 + k); }
    bool ReportFileExists() const;

    ScopedRecordingPrintServices printers;
    Application app;
    HeadlessDriver driver{app};
    TickReport program{app};
    FrmTkrpt& screen = program.frmTkrpt;
};

}  // namespace corvane::testing

#pragma once
// One asking program on a fresh data folder, driven headless: printers from a recording print
// service, a fixed clock (a July day, so that the month list's first text is known), and the
// log lines a test compares.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "asking/asking_forms.h"
#include "platform/files/record_file.h"
#include "platform/forms/driver.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/clock.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane::asking {

using Lines = std::vector<std::string>;

template <class P>
class AskingTest : public ::testing::Test {
protected:
    AskingTest() : yard(dir.path()) {
        SetClock([] { return LocalDateTime{{2024, 7, 9}, 10, 0, 0}; });
        app.SetDataFolder(dir.path());
        printers.SetPrinters({"Epson-LQ", "HP-LaserJet", "Okidata-320"});
    }
    ~AskingTest() override {
        CloseAllFiles();
        SetClock({});
    }

    // Builds the program and shows its asking screen.
    template <class... Args>
    P& Start(Args&&... args) {
        program = std::make_unique<P>(app, std::forward<Args>(args)...);
        program->Start();
        return *program;
    }

    size_t Mark() { return app.log().lines().size(); }
    // The log lines from `from` on that start with one of the prefixes.
    Lines Log(size_t from, std::initializer_list<const char*> prefixes = {"gotfocus", "msgbox", "load", "unload",
                                                                          "activate", "closebox"}) {
        return testing::LogLines(app.log(), from, prefixes);
    }
    std::string Raw(const std::string& file, int length, int64_t record) const {
        return yard.ReadRecordBytes(file, length, record);
    }

    TempFolder dir;
    YardBuilder yard;
    ScopedRecordingPrintServices printers;
    Application app;
    HeadlessDriver driver{app};
    std::unique_ptr<P> program;
};

}  // namespace corvane::asking

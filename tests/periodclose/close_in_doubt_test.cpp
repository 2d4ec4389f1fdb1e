// The period close whose commit point fails with the share gone (every write call from it on
// failing, as CORVANE_WRITE_FAULT="N:gone" makes it): the close's box says that the close may be
// on file and to run it again only after the next start; only Exit stays, and Exit ends the
// program by every way in, though its write of the default printer fails too; the next start of
// the real program undoes the close and says to run it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/records/record_io.h"
#include "periodclose_core/screen/period_close_program.h"
#include "platform/files/record_file.h"
#include "platform/files/write_faults.h"
#include "platform/forms/application.h"
#include "platform/print/recording_print_services.h"
#include "platform/qtforms/qt_app.h"
#include "platform/qtforms/session_drivers.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/demo_yard.h"
#include "support/folder_bytes.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

namespace fs = std::filesystem;

// What a run of the close showed, and how it ended.
struct Shown {
    std::vector<ShownBox> boxes;
    bool ended = false;
    std::string escaped;  // a run-time error no trap took
    int64_t close_calls = 0;  // the write calls of the close (the answer's Enter)
};

// A way out after the close, with the share still gone.
using WayOut = std::function<void(QtWindowsSession*, Driver&, FrmPernd&)>;

class CloseInDoubt : public ::testing::Test {
protected:
    CloseInDoubt() {
        SetProgramName("periodclose");
        WriteDemoYard(yard_.path(), 3, YardSize::Small);
        const RecordPlace printers_file{"PRINTERS.DAT", 32, Access::ReadWrite, Share::Default};
        WriteRecordBytes(yard_.path(), printers_file, 1, "Dot" + std::string(29, ' '));
        WriteRecordBytes(yard_.path(), printers_file, 2, "0" + std::string(31, ' '));
        printers_.SetPrinters({"Dot", "Laser"});
        printers_.SetDefaultPrinter("Laser");
    }
    ~CloseInDoubt() override {
        DisarmWriteFault();
        CloseAllFiles();
    }

    // A fresh copy of the yard.
    std::string Copy() {
        copies_.emplace_back();
        const std::string folder = copies_.back().path() + "yard/";
        fs::copy(yard_.path(), folder, fs::copy_options::recursive);
        return folder;
    }

    // The close on `folder`, through the headless driver or the Qt windows: Ok, YES and Enter,
    // the share gone from write call `gone` of the close on (0: never); then `way_out`.
    template <class Session>
    Shown Run(const std::string& folder, int64_t gone, const WayOut& way_out = nullptr) {
        Shown shown;
        {
            Application app;
            app.SetDataFolder(folder);
            Session session(app);
            PeriodCloseProgram program(app, kLedgerForwardBalance);
            Driver& d = session.driver();
            d.PressEnterOnUnanswered(true);
            FrmPernd& f = program.frmPernd;
            const auto act = [&](const std::function<void()>& action) {
                try {
                    action();
                } catch (const ProgramEnded&) {
                    shown.ended = true;
                } catch (const RuntimeError& e) {
                    shown.escaped = std::to_string(e.number()) + ": " + e.description();
                }
            };
            act([&] {
                program.Start();
                QCoreApplication::processEvents();
                d.Click(f.Option2);
                d.Click(f.SSCommand5);
                d.Type("YES");
            });
            ResetWriteCalls();
            if (gone > 0) ArmWriteFault(gone, WriteFaultAction::Gone);
            act([&] { d.Key(key::Enter); });
            shown.close_calls = WriteCalls();
            if (way_out && !shown.ended && shown.escaped.empty()) {
                QtWindowsSession* qt = nullptr;
                if constexpr (std::is_same_v<Session, QtWindowsSession>) qt = &session;
                act([&] { way_out(qt, d, f); });
                shown.ended = shown.ended || app.Finished();
            }
            shown.boxes = d.Boxes();
            DisarmWriteFault();
            CloseAllFiles();
        }
        return shown;
    }

    // The write call of a close whose failure with the share gone from it on ends the commit in
    // doubt with the commit point not on disk: the first of the calls, from the end back, whose
    // failure says the close may be on file (the write of the committed mark, before its sync).
    int64_t CommitPoint() {
        const int64_t calls = Run<HeadlessSession>(Copy(), 0).close_calls;
        int64_t point = 0;
        for (int64_t n = calls; n > 0; --n) {
            const Shown shown = Run<HeadlessSession>(Copy(), n);
            const bool in_doubt = !shown.boxes.empty() && shown.boxes.back().prompt.find("may be on file") !=
                                                              std::string::npos;
            if (in_doubt) point = n;
            else if (point) break;
        }
        return point;
    }

    // The real program started by the scenario runner on `folder`; what it showed.
    static std::string Start(const std::string& folder) {
        const std::string script = folder + "start.scn";
        std::ofstream(script) << "answer OK\n";
        const std::string output = folder + "start.out";
        const std::string tool = std::string(CORVANE_BINARY_DIR) + "/tools/scenario/scenario";
        const std::string command =
            "'" + tool + "' periodclose '" + folder + "' '" + script + "' > '" + output + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(output);
        return ReadBytes(output);
    }

    TempFolder yard_;
    std::deque<TempFolder> copies_;
    ScopedRecordingPrintServices printers_;
};

TEST_F(CloseInDoubt, ExitEndsTheProgramByEveryWayInAndTheNextStartSaysToRunTheCloseAgain) {
    TestQtApp();
    const int64_t point = CommitPoint();
    ASSERT_GT(point, 0);
    const std::string period_before = ReadBytes(DataFile(yard_.path(), "DATEMAST.DAT"));

    struct Case {
        const char* way;
        bool qt;
        WayOut way_out;
        bool writes_printer;  // Exit's write of the default printer, which fails
    };
    const Case cases[] = {
        {"Exit clicked (headless)", false, [](QtWindowsSession*, Driver& d, FrmPernd& f) { d.Click(f.SSCommand2); },
         true},
        {"Alt+X", true, [](QtWindowsSession* qt, Driver&, FrmPernd&) { qt->d.Press(Qt::Key_X, Qt::AltModifier, "x"); },
         true},
        {"Space on Exit", true,
         [](QtWindowsSession* qt, Driver& d, FrmPernd& f) {
             // Exit has the focus: a Space presses it.
             EXPECT_EQ(d.app().FocusedControl(), &f.SSCommand2);
             qt->d.Press(Qt::Key_Space);
         },
         true},
        {"Enter on Exit", true, [](QtWindowsSession*, Driver& d, FrmPernd&) { d.Key(key::Enter); }, true},
        {"Exit clicked", true, [](QtWindowsSession*, Driver& d, FrmPernd& f) { d.Click(f.SSCommand2); }, true},
        {"the window's close box", true, [](QtWindowsSession*, Driver& d, FrmPernd& f) { d.CloseBox(f); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        const std::string folder = Copy();
        const Shown shown =
            c.qt ? Run<QtWindowsSession>(folder, point, c.way_out) : Run<HeadlessSession>(folder, point, c.way_out);
        EXPECT_EQ(shown.escaped, "") << "a run-time error no trap took";
        EXPECT_TRUE(shown.ended);
        ASSERT_FALSE(shown.boxes.empty());
        // The close's box: the close may be on file, to be run again only after the next start.
        const std::string& close = shown.boxes[0].prompt;
        EXPECT_EQ(close.rfind("The period close did not end: Device I/O error (the period close (new period "
                              "04-01-11 to 04-30-11) may be on file",
                              0),
                  0u)
            << close;
        EXPECT_NE(close.find("before running it again)"), std::string::npos) << close;
        EXPECT_EQ(close.find("entering"), std::string::npos) << close;
        // Exit's write of the default printer fails on the share gone: the error trap says so, and
        // the program ends all the same.
        EXPECT_EQ(shown.boxes.size(), c.writes_printer ? 2u : 1u);
        if (c.writes_printer && shown.boxes.size() > 1) {
            EXPECT_EQ(shown.boxes[1].prompt, "Internal Disk Error");
        }
    }

    // The next start of the real program undoes the close (its committed mark never reached the
    // disk) and says to run it again.
    const std::string folder = copies_.back().path() + "yard/";
    const std::string started = Start(folder);
    EXPECT_NE(started.find("MSGBOX 48 \"WORK UNDONE\" \"Err....A program stopped while writing the period close "
                           "(new period 04-01-11 to 04-30-11): what it had begun to write was undone, and nothing "
                           "of it is on file....Run it again !!\" -> 1"),
              std::string::npos)
        << started;
    EXPECT_EQ(ReadBytes(DataFile(folder, "DATEMAST.DAT")), period_before) << "the period is still open";
}

}  // namespace
}  // namespace corvane::testing

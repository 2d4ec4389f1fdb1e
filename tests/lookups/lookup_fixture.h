#pragma once
// A pick-list test: a fresh data folder with the standard settings, the current records at
// their start state, and the asking screens with their lists, driven headless.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "asking/asking_screens.h"
#include "common/commodity/current_records.h"
#include "platform/files/record_file.h"
#include "platform/forms/driver.h"
#include "support/log_lines.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {

class LookupTest : public ::testing::Test {
protected:
    LookupTest() : yard(dir.path()) {
        yard.StandardSettings();
        app.SetDataFolder(dir.path());
    }
    ~LookupTest() override { CloseAllFiles(); }

    const std::string& folder() const { return dir.path(); }

    void ListOrder(char flag) { yard.SystemText(1, 3, std::string(1, flag)); }

    // Every row of a grid as its cells joined by "|".
    static std::vector<std::string> Rows(const Grid& grid) {
        std::vector<std::string> rows;
        for (int r = 0; r < grid.Rows(); ++r) {
            std::string row;
            for (int c = 0; c < grid.ColumnCount(); ++c) row += (c ? "|" : "") + grid.CellText(r, c);
            rows.push_back(row);
        }
        return rows;
    }

    size_t Mark() { return app.log().lines().size(); }
    // The log lines from `from` on that start with one of the prefixes.
    std::vector<std::string> Log(size_t from, std::initializer_list<const char*> prefixes = {
                                                   "gotfocus", "msgbox", "load", "unload", "rowchosen"}) {
        return testing::LogLines(app.log(), from, prefixes);
    }

    TempFolder dir;
    YardBuilder yard;
    Application app;
    HeadlessDriver driver{app};
    asking::AskingScreens screens{app};
    asking::TicketScreen& tckt = screens.frmTckt;
    CurrentRecords& cur = screens.records;
};

using Lines = std::vector<std::string>;

}  // namespace corvane

#include "platform/forms/program_start.h"

#include <set>
#include <string>
#include <vector>

#include "platform/files/journal_recovery.h"
#include "platform/files/open_watch.h"
#include "platform/forms/application.h"
#include "platform/forms/program.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

// Starts made at the most while programs keep stopping or saving under the loads.
constexpr int kMostStarts = 5;

// The clerk told that the work of a stopped program waits on files the first forms read, and the
// program ended: it cannot start before that work is undone.
[[noreturn]] void EndOver(const ReadLook& look) {
    MsgBox(look.text, mb::Exclamation, look.title);
    EndProgram();
}

}  // namespace

void StartProgram(Program& program, Application& app) {
    const std::string folder = app.DataFolder();
    for (int starts = 1;; ++starts) {
        const Recovery waiting = RollBackAtStart(folder);
        // The files the loads open, each noted before it is opened. One that work told waiting by
        // the start names is looked at then: where that work waits still, the program ends there,
        // before anything of it is read (what is loaded so far came from other files).
        std::set<std::string> read;
        bool looking = false;  // the look's own opens (the ledger folder's setting) are not the loads'
        const auto opening = [&](const std::string& path) {
            if (looking) return;
            read.insert(path);
            if (waiting.journals.empty() || !waiting.Blocking(path)) return;
            looking = true;
            ReadLook look;
            try {
                look = LookBeforeReading({path}, folder, Reader::Start);
            } catch (...) {
                looking = false;
                throw;
            }
            looking = false;
            if (look.waits()) EndOver(look);
        };
        int loads = 0;
        const auto load = [&] {
            if (loads++ > 0) app.UnloadForAnotherStart();
            read.clear();
            const OpenWatch watch(opening);
            program.Start();
        };
        // The loads under the two looks, judged over the files they opened alone: another program's
        // save of other files neither delays the start nor ends it. Work that waits since the
        // start's rollback (told by it): the forms load over it, kept off the files it names.
        const ReadLook look = LookedReadOfWhatItOpens(
            folder, load, [&] { return std::vector<std::string>(read.begin(), read.end()); }, Reader::Start);
        // Work that waits over what the loads read, which the rollback did not tell (a save
        // elsewhere stopped while the loads waited for its commit to end): the start is made again,
        // whose rollback tells it as a start does. Another program saving over what they read
        // until the read's wait was over: the clerk is told, and the program ends.
        if (look.waits()) {
            app.UnloadForAnotherStart();
            if (!look.saving && starts < kMostStarts) continue;
            EndOver(look);
        }
        // The files the loads read, looked at once more in every folder they lie in: work whose
        // program stopped while they were read, or that the looks around the loads did not judge
        // over them (they looked over the data folder alone, or over no file while work waited).
        // Where such work waits, no form shows what was read: the clerk is told, and the program
        // ends. Where it was undone, the start is made again.
        const ReadLook last = LookBeforeReading({read.begin(), read.end()}, folder, Reader::Start);
        if (last.waits()) {
            app.UnloadForAnotherStart();
            EndOver(last);
        }
        if (last.kind == ReadLook::Kind::Clear) return;
        app.UnloadForAnotherStart();
        // Programs kept stopping under the loads of every start allowed: nothing they read is
        // shown, and the clerk is told so.
        if (starts == kMostStarts) EndOver(NeverReadWhole({read.begin(), read.end()}, Reader::Start, false));
    }
}

}  // namespace corvane

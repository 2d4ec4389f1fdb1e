// Two ticket entry programs saving tickets into one data folder at once, each a real process
// driven headless by the scenario runner. A save, and any other open, waits a moment for the
// files the other holds for its own save; one that meets them held past that wait is reported by
// the error trap (and the program ends), never passed over. A start, or a read the screen shows,
// that the other's saves overlapped every time it was made until its wait was over is refused
// ("ANOTHER PROGRAM IS SAVING"), nothing read or written: on a busy machine the other workstation
// saving back to back does that. Whatever the interleaving, no ticket number is entered twice,
// and every ticket is stored whole or not at all.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/raw_bytes.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"
#include "tickentry_fixture.h"

extern char** environ;

namespace corvane::testing {
namespace {

constexpr int kSavesEach = 50;
// A hang guard, not a speed check: on a loaded machine the two workstations' 100 saves have
// taken almost four minutes in the sanitizer build (their programs start and wait for each
// other's holds). Below CTest's limit on a test (scripts/test.sh: 30 minutes).
constexpr auto kTimeLimit = std::chrono::minutes(25);

struct Workstation {
    std::vector<int> numbers;  // the ticket numbers it types, in order
    std::vector<int> first_line;  // script line where each ticket starts
    std::vector<int> save_line;   // script line of each ticket's click on Save
    std::string script_path, output_path;
    pid_t pid = 0;
    int status = 0;
    std::string output;
};

// One ticket typed on contract C100 (corn from AGRI, no shipper) and saved.
std::string TicketScript(int number, int gross) {
    std::ostringstream s;
    s << "type txtNum " << number << "\nkey Enter\nkey Enter\nkeys C100\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      << "keys " << gross << "\nkey Enter\nkeys 30000\nkey Enter\nkey Enter\nkeys 15\nkey Enter\nkey Enter\n"
      << "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      << "click cmdSave\nexpect-focus txtNum\n";
    return s.str();
}

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void Start(Workstation& w, const std::string& folder) {
    std::string script;
    for (size_t i = 0; i < w.numbers.size(); ++i) {
        const std::string ticket = TicketScript(w.numbers[i], 40000 + 10 * w.numbers[i] % 7919);
        w.first_line.push_back(Lines(script) + 1);
        w.save_line.push_back(Lines(script) + Lines(ticket.substr(0, ticket.find("click cmdSave"))) + 1);
        script += ticket;
    }
    std::ofstream(w.script_path) << script;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, w.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::string tool = std::string(CORVANE_BINARY_DIR) + "/tools/scenario/scenario";
    std::vector<std::string> args = {tool, "tickentry", folder, w.script_path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&w.pid, tool.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
}

// Where a workstation's run stopped: the script line, the ticket being typed there (its index)
// and what the line says. `ticket` is -1 when the run went to the end.
struct Stop {
    int line = 0;
    int ticket = -1;
    std::string said;
};

Stop StopOf(const Workstation& w) {
    // "ERROR line N: ..." of a line that could not go on, "RUN-TIME ERROR 70 line N: ..." of an
    // error no trap took.
    std::smatch m;
    Stop stop;
    if (!std::regex_search(w.output, m, std::regex("ERROR (?:[0-9]+ )?line ([0-9]+): ([^\n]*)"))) return stop;
    stop.line = std::stoi(m[1].str());
    stop.said = m[2].str();
    stop.ticket = 0;
    while (stop.ticket + 1 < static_cast<int>(w.first_line.size()) && w.first_line[stop.ticket + 1] <= stop.line)
        ++stop.ticket;
    return stop;
}

struct SavedTicket {
    int slot;
    int32_t pay_weight;
};

// Ticket numbers in TICKLIST.DAT with their slots and TICKET.DAT records.
std::multimap<std::string, SavedTicket> TicketsOnFile(const YardBuilder& yard) {
    std::multimap<std::string, SavedTicket> on_file;
    for (int r = 1; r <= 500; ++r) {
        const std::string record = yard.ReadRecordBytes("TICKLIST.DAT", 256, r);
        for (int s = 0; s < 28; ++s) {
            const std::string key = record.substr(9 * s, 8);
            if (key == std::string(8, ' ') || key == std::string(8, '\0')) continue;
            const int slot = 28 * (r - 1) + s + 1;
            const std::string ticket = yard.ReadRecordBytes("TICKET.DAT", 164, slot);
            on_file.insert({key, {slot, RawLong(ticket, 58)}});
        }
    }
    return on_file;
}

// Reads a finished run of a workstation. It went to the end, or stopped on a message it could not
// go past, and the clerk starts the program again with the tickets it has left, as the message
// says:
// - stopped at its start (the first line, which starts the program; nothing typed yet): refused
//   by the other's saves over what the start reads ("ANOTHER PROGRAM IS SAVING") or by the error
//   trap. The ticket it was to type is left for the next run.
// - a read refused while the other saved over its files ("ANOTHER PROGRAM IS SAVING": nothing read
//   or written): before the ticket's Save, the ticket is left; on the Save (a read of the save
//   itself, or the next number's after it), the ticket is put down as unsure.
// - the error trap's permission message, or (same numbers) the other's ticket on file: the ticket
//   is put down as unsure (reported as failed, or failed after its save).
void TakeRun(Workstation& w, bool same_numbers, std::set<std::string>& completed, std::set<std::string>& unsure,
             std::vector<int>& rest) {
    SCOPED_TRACE(w.output);
    ASSERT_TRUE(WIFEXITED(w.status));
    const Stop stop = StopOf(w);
    rest.clear();
    if (stop.ticket < 0) {
        for (int number : w.numbers) completed.insert(PadRight(std::to_string(number), 8));
        EXPECT_EQ(WEXITSTATUS(w.status), 0);
        return;
    }
    const bool permission = w.output.find("Permission Denied. You Must Abort!") != std::string::npos ||
                            w.output.find("RUN-TIME ERROR 70 ") != std::string::npos;
    const bool taken = w.output.find("Err....Ticket already on file....Try again !!") != std::string::npos;
    const bool saving = stop.said.find("(title \"ANOTHER PROGRAM IS SAVING\")") != std::string::npos;
    EXPECT_TRUE(permission || saving || (same_numbers && taken)) << stop.said;
    const int k = stop.ticket;
    const int done = k;  // the tickets before it are saved
    int left = k + 1;    // the tickets from it on are to be typed
    if (stop.line == 1 || (saving && stop.line < w.save_line[k])) {
        left = k;
    } else {
        unsure.insert(PadRight(std::to_string(w.numbers[k]), 8));
    }
    for (int i = 0; i < done; ++i) completed.insert(PadRight(std::to_string(w.numbers[i]), 8));
    rest.assign(w.numbers.begin() + left, w.numbers.end());
}

// Two workstations save kSavesEach tickets each into one folder at once, each started again
// after a stop with the tickets it has left. Every ticket on file is stored whole (its record,
// its delivery on the contract) and a ticket whose save failed is stored not at all.
void RunTwoWorkstations(bool same_numbers) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    BuildScenarioYard(yard);
    yard.PriceLock("N");  // no price verification dialog in the way
    std::string contract = yard.ReadRecordBytes("CONTRACT.DAT", 128, 1);
    contract.replace(21, 4, std::string("\x00\x94\x35\x77", 4));  // 2,000,000,000 cents: never full
    yard.WriteRecordBytes("CONTRACT.DAT", 128, 1, contract);
    const int32_t delivered_before = RawLong(yard.ReadRecordBytes("CONTRACT.DAT", 128, 1), 59);

    std::set<std::string> completed;
    std::set<std::string> unsure;
    std::vector<Workstation> ws(2);
    std::vector<std::vector<int>> rest(2);
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < kSavesEach; ++k) rest[i].push_back(5001 + (same_numbers ? 0 : 100 * i) + k);
    }
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    const auto start = [&](int i) {
        ws[i] = Workstation{};
        ws[i].numbers = rest[i];
        ws[i].script_path = dir.path() + "ws" + std::to_string(i) + ".scn";
        ws[i].output_path = dir.path() + "ws" + std::to_string(i) + ".out";
        Start(ws[i], dir.path());
    };
    for (int i = 0; i < 2; ++i) start(i);
    int running = 2;
    while (running > 0) {
        for (int i = 0; i < 2; ++i) {
            if (ws[i].pid == 0 || waitpid(ws[i].pid, &ws[i].status, WNOHANG) != ws[i].pid) continue;
            ws[i].pid = 0;
            std::ifstream in(ws[i].output_path);
            ws[i].output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            TakeRun(ws[i], same_numbers, completed, unsure, rest[i]);
            if (rest[i].empty()) {
                --running;
            } else {
                start(i);
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            for (Workstation& w : ws) {
                if (w.pid == 0) continue;
                kill(w.pid, SIGKILL);
                waitpid(w.pid, &w.status, 0);
            }
            FAIL() << "ticket entry still running after the time limit";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // No number twice in the index; every completed save is on file, every ticket on file was
    // typed, and its record holds it.
    const auto on_file = TicketsOnFile(yard);
    int64_t delivered_on_file = 0;
    for (const auto& [key, t] : on_file) {
        EXPECT_EQ(on_file.count(key), 1u) << "ticket " << key << " twice";
        if (key == "1000    ") continue;
        EXPECT_TRUE(completed.count(key) || unsure.count(key)) << "ticket " << key << " on file but never typed";
        EXPECT_EQ(RawText(yard.ReadRecordBytes("TICKET.DAT", 164, t.slot), 1, 8), key) << "ticket " << key;
        delivered_on_file += t.pay_weight;
    }
    for (const std::string& key : completed) EXPECT_EQ(on_file.count(key), 1u) << "ticket " << key << " missing";
    // The contract holds exactly the deliveries of the tickets on file: none stored in part.
    const int32_t delivered = RawLong(yard.ReadRecordBytes("CONTRACT.DAT", 128, 1), 59);
    EXPECT_EQ(delivered, delivered_before + delivered_on_file);
    EXPECT_GT(completed.size(), 0u);
}

TEST(TwoWorkstations, SaveTicketsIntoOneFolderWithoutLosingADelivery) { RunTwoWorkstations(false); }

TEST(TwoWorkstations, TheSameNumberIsSavedOnce) { RunTwoWorkstations(true); }

}  // namespace
}  // namespace corvane::testing

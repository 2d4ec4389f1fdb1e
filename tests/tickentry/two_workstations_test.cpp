// Two ticket entry programs saving tickets into one data folder at once, each a real process
// driven headless by the scenario runner. The share modes decide who waits for whom: an open
// that meets the other program's lock is reported by the error trap (and the program ends),
// never passed over. Whatever the interleaving, no ticket number is entered twice and no
// delivery on the contract is lost.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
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

constexpr int kTicketsEach = 6;
constexpr int kRounds = 6;
constexpr auto kTimeLimit = std::chrono::seconds(60);

struct Workstation {
    std::vector<int> numbers;  // the ticket numbers it types, in order
    std::vector<int> first_line;  // script line where each ticket starts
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
        w.first_line.push_back(Lines(script) + 1);
        script += TicketScript(w.numbers[i], 40000 + 10 * w.numbers[i] % 7919);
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

// Waits for both, within the time limit; a program still running then is killed and fails.
void Finish(std::vector<Workstation>& ws) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    for (Workstation& w : ws) {
        while (true) {
            const pid_t done = waitpid(w.pid, &w.status, WNOHANG);
            if (done == w.pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(w.pid, SIGKILL);
                waitpid(w.pid, &w.status, 0);
                ADD_FAILURE() << "ticket entry still running after the time limit";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(w.output_path);
        w.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
}

// The tickets a workstation saved completely: those before the ticket during which its script
// stopped (all of them when it ran to the end). Sets `stopped_in` to the index of that ticket,
// -1 when none.
int CompletedTickets(const Workstation& w, int& stopped_in) {
    stopped_in = -1;
    const size_t at = w.output.find("ERROR line ");
    if (at == std::string::npos) return static_cast<int>(w.numbers.size());
    const int line = std::stoi(w.output.substr(at + 11));
    int k = 0;
    while (k + 1 < static_cast<int>(w.first_line.size()) && w.first_line[k + 1] <= line) ++k;
    stopped_in = k;
    return k;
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

void RunTwoWorkstations(bool same_numbers) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    BuildScenarioYard(yard);
    yard.PriceLock("N");  // no price verification dialog in the way
    std::string contract = yard.ReadRecordBytes("CONTRACT.DAT", 128, 1);
    contract.replace(21, 4, std::string("\x00\x94\x35\x77", 4));  // 2,000,000,000 cents: never full
    yard.WriteRecordBytes("CONTRACT.DAT", 128, 1, contract);
    const int32_t delivered_before = RawLong(yard.ReadRecordBytes("CONTRACT.DAT", 128, 1), 59);

    // A few rounds, both programs started together each time: a program that meets the other's
    // lock ends, so one round alone may see little of both saving.
    std::set<std::string> completed;
    std::set<std::string> unsure;  // the ticket a stopped workstation was on
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Workstation> ws(2);
        for (int i = 0; i < 2; ++i) {
            for (int k = 0; k < kTicketsEach; ++k) {
                ws[i].numbers.push_back(5001 + 1000 * round + (same_numbers ? 0 : 100 * i) + k);
            }
            ws[i].script_path = dir.path() + "ws" + std::to_string(i) + ".scn";
            ws[i].output_path = dir.path() + "ws" + std::to_string(i) + ".out";
        }
        for (Workstation& w : ws) Start(w, dir.path());
        Finish(ws);

        // Each workstation ran to its end, or stopped on a message it could not go past: the
        // error trap's permission message, or (same numbers) the other's ticket on file.
        for (const Workstation& w : ws) {
            SCOPED_TRACE(w.output);
            ASSERT_TRUE(WIFEXITED(w.status));
            int stopped_in = -1;
            const int done = CompletedTickets(w, stopped_in);
            if (stopped_in >= 0) {
                const bool permission = w.output.find("Permission Denied. You Must Abort!") != std::string::npos;
                const bool taken = w.output.find("Err....Ticket already on file....Try again !!") != std::string::npos;
                EXPECT_TRUE(permission || (same_numbers && taken));
                unsure.insert(PadRight(std::to_string(w.numbers[stopped_in]), 8));
            } else {
                EXPECT_EQ(WEXITSTATUS(w.status), 0);
            }
            for (int k = 0; k < done; ++k) completed.insert(PadRight(std::to_string(w.numbers[k]), 8));
        }
    }

    // No number twice in the index; every completed save is on file.
    const auto on_file = TicketsOnFile(yard);
    for (const auto& [key, t] : on_file) EXPECT_EQ(on_file.count(key), 1u) << "ticket " << key << " twice";
    for (const std::string& key : completed) EXPECT_EQ(on_file.count(key), 1u) << "ticket " << key << " missing";

    // The contract holds every completed ticket's pay weight, and of the tickets a stopped
    // workstation was on, some or none (a save ended part-way is not undone).
    int64_t sure = 0;
    std::vector<int64_t> maybe;
    for (const auto& [key, t] : on_file) {
        if (completed.count(key)) sure += t.pay_weight;
        else if (unsure.count(key)) maybe.push_back(t.pay_weight);
        else if (key != "1000    ") ADD_FAILURE() << "ticket " << key << " on file but never completed";
    }
    const int32_t delivered = RawLong(yard.ReadRecordBytes("CONTRACT.DAT", 128, 1), 59);
    std::set<int64_t> allowed = {delivered_before + sure};
    for (int64_t m : maybe) {
        std::set<int64_t> more = allowed;
        for (int64_t a : allowed) more.insert(a + m);
        allowed = more;
    }
    EXPECT_TRUE(allowed.count(delivered)) << "delivered " << delivered << ", completed saves give " << delivered_before + sure;
    EXPECT_GT(completed.size(), 0u);
}

TEST(TwoWorkstations, SaveTicketsIntoOneFolderWithoutLosingADelivery) { RunTwoWorkstations(false); }

TEST(TwoWorkstations, TheSameNumberIsSavedOnce) { RunTwoWorkstations(true); }

}  // namespace
}  // namespace corvane::testing

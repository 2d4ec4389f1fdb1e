// makeyard FOLDER [--seed N] [--size small|large] [--printer NAME] [--ledger current|older]
// Writes a consistent demo data folder: settings, commodities with dockage tables, contracts,
// vendors, shippers, tickets with their totals and activity, a ledger folder, and the lot side
// (accounts, lots with billing records, charge chains, movements and pen maps, the feedyard
// masters, the day calendar and the period files). FOLDER must be new or empty, so that no
// data folder is ever overwritten. --printer makes NAME, the first printer of the list, the
// yard's default printer (the demo's print queue). --ledger older gives the general ledger the
// older journal lines that the Quicken edition's period close posts in.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/settings/default_printer.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/process_signals.h"
#include "platform/runtime/runtime_error.h"
#include "support/demo_yard.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "makeyard: " << problem << "\n"
              << "usage: makeyard FOLDER [--seed N] [--size small|large] [--printer NAME] [--ledger current|older]\n";
    return 2;
}

bool ParseSeed(const std::string& text, uint32_t& seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
    seed = static_cast<uint32_t>(std::stoul(text));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    std::string folder;
    uint32_t seed = 1;
    corvane::YardSize size = corvane::YardSize::Small;
    std::string printer;
    bool older_journal = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seed" || arg == "--size" || arg == "--printer" || arg == "--ledger") {
            if (i + 1 >= argc) return Usage(arg + " needs a value");
            std::string value = argv[++i];
            if (arg == "--ledger") {
                if (value != "current" && value != "older") return Usage("the ledger must be current or older");
                older_journal = value == "older";
            } else if (arg == "--printer") {
                if (value.empty() || value.size() > corvane::kDefaultPrinterLength) {
                    return Usage("the printer's name must be 1 to 32 characters");
                }
                printer = value;
            } else if (arg == "--seed") {
                if (!ParseSeed(value, seed)) return Usage("the seed must be a whole number from 0 to 999999999");
            } else if (value == "small") {
                size = corvane::YardSize::Small;
            } else if (value == "large") {
                size = corvane::YardSize::Large;
            } else {
                return Usage("the size must be small or large");
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage("unknown option " + arg);
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return Usage("one folder only");
        }
    }
    if (folder.empty()) return Usage("no folder given");

    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(folder, error)) {
        if (!fs::is_directory(folder, error)) return Usage(folder + " is not a folder");
        if (!fs::is_empty(folder, error)) {
            std::cerr << "makeyard: " << folder << " is not empty; give a new or empty folder\n";
            return 1;
        }
    }
    if (folder.back() != '/') folder += '/';

    try {
        corvane::DemoYardSummary made = corvane::WriteDemoYard(folder, seed, size);
        if (!printer.empty()) corvane::WriteDefaultPrinter(folder, {printer, "0"});
        if (older_journal) corvane::UseOlderJournal(folder);
        std::cout << "makeyard: wrote " << folder << ": " << made.commodities << " commodities, " << made.contracts
                  << " contracts, " << made.vendors << " vendors, " << made.shippers << " shippers, "
                  << made.tickets << " tickets, " << made.accounts << " accounts, " << made.lots << " lots, "
                  << made.billing_records << " billing records, " << made.chain_records << " chain records\n";
        return 0;
    } catch (const corvane::RuntimeError& e) {
        std::cerr << "makeyard: run-time error " << e.number() << " (" << e.description() << ") while writing "
                  << folder << "\n";
    } catch (const corvane::ProgramEnded&) {
        std::cerr << "makeyard: stopped by a file error while writing " << folder << "\n";
    } catch (const std::exception& e) {
        std::cerr << "makeyard: " << e.what() << "\n";
    }
    return 1;
}

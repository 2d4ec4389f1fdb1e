// makeyard FOLDER [--seed N] [--size small|large] [--printer NAME] [--ledger current|older]
// makeyard --days-fed FOLDER
// Writes a consistent demo data folder: settings, commodities with dockage tables, contracts,
// vendors, shippers, tickets with their totals and activity, a ledger folder, and the lot side
// (accounts, lots with billing records, charge chains, movements and pen maps, the feedyard
// masters, the day calendar and the period files). FOLDER must be new or empty, so that no
// data folder is ever overwritten. --printer makes NAME, the first printer of the list, the
// yard's default printer (the demo's print queue). --ledger older gives the general ledger the
// older journal lines that the Quicken edition's period close posts in.
// --days-fed stands in for the daily feeding programs on a yard already written: it marks every
// day of the yard's current billing period (DATEMAST.DAT records 2 and 3) updated in
// CALENDAR.DAT, its own date "MM-DD-YY" and "Y", as those programs do once a day's feeding is
// done, so that the period can be closed; it writes nothing else.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "common/settings/date_master.h"
#include "common/settings/default_printer.h"
#include "common/text/lenient_dates.h"
#include "lots/lot_files.h"
#include "platform/files/record_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/process_signals.h"
#include "platform/runtime/runtime_error.h"
#include "support/demo_yard.h"

namespace {

int Usage(const std::string& problem) {
    std::cerr << "makeyard: " << problem << "\n"
              << "usage: makeyard FOLDER [--seed N] [--size small|large] [--printer NAME] [--ledger current|older]\n"
              << "       makeyard --days-fed FOLDER\n";
    return 2;
}

// "MM-DD-YY" with digits where they belong (a period date as DATEMAST.DAT keeps it).
bool PeriodDate(const std::string& date) {
    if (date.size() != 8 || date[2] != '-' || date[5] != '-') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (date[i] < '0' || date[i] > '9') return false;
    return true;
}

// Marks the days of the folder's current billing period updated in CALENDAR.DAT, the way the
// period close checks them: record d holds the date of day number d as "MM-DD-YY" and "Y".
int MarkDaysFed(std::string folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return Usage(folder + " is not a folder");
    if (folder.back() != '/') folder += '/';
    try {
        if (!fs::exists(corvane::DataFile(folder, "DATEMAST.DAT"), error)) {
            std::cerr << "makeyard: " << folder << " holds no DATEMAST.DAT: not a data folder\n";
            return 1;
        }
        const corvane::DateMaster dates = corvane::ReadDateMaster(folder, corvane::Access::Read);
        if (!PeriodDate(dates.period_start) || !PeriodDate(dates.period_end)) {
            std::cerr << "makeyard: DATEMAST.DAT of " << folder << " holds no current period to mark\n";
            return 1;
        }
        const int16_t first = corvane::DayNumberLenient(dates.period_start);
        const int16_t last = corvane::DayNumberLenient(dates.period_end);
        if (last < first) {
            std::cerr << "makeyard: the current period of " << folder << " ends (" << dates.period_end
                      << ") before it starts (" << dates.period_start << ")\n";
            return 1;
        }
        // Other programs may read the calendar meanwhile, not write it; a period close that is
        // reading it refuses this open (error 70), and nothing is written.
        corvane::RecordFile calendar(corvane::DataFile(folder, corvane::kCalendarFile.name),
                                     corvane::kCalendarFile.length, corvane::Access::ReadWrite,
                                     corvane::Share::LockWrite);
        for (int d = first; d <= last; ++d) {
            std::string date = corvane::DayToDateI(static_cast<int16_t>(d));
            date[2] = '-';
            date[5] = '-';
            calendar.Put(d, date + "Y");
        }
        calendar.Close();
        std::cout << "makeyard: marked the days " << dates.period_start << " to " << dates.period_end
                  << " fed (updated) in " << folder << "CALENDAR.DAT\n";
        return 0;
    } catch (const corvane::RuntimeError& e) {
        std::cerr << "makeyard: run-time error " << e.number() << " (" << e.description() << ") while marking the days of "
                  << folder << (e.number() == 70 ? " (another program has CALENDAR.DAT open)" : "") << "\n";
    } catch (const corvane::ProgramEnded&) {
        std::cerr << "makeyard: stopped by a file error while marking the days of " << folder << "\n";
    }
    return 1;
}

bool ParseSeed(const std::string& text, uint32_t& seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
    seed = static_cast<uint32_t>(std::stoul(text));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    if (argc >= 2 && std::string(argv[1]) == "--days-fed") {
        if (argc != 3 || argv[2][0] == '\0') return Usage("--days-fed takes one folder");
        return MarkDaysFed(argv[2]);
    }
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

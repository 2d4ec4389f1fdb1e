/*
 * Keeps the current printer name in a process-wide optional and matches names against the
 * installed services' list. The current printer is fixed on first read: the default printer, else
 * the first one listed, else an empty name. Lookups compare names without regard to case, and
 * selections store the name as the list spells it. Each call fetches the list again, so an index
 * refers to the list at that moment.
 */
#include "platform/print/printer_list.h"

#include <algorithm>
#include <optional>
#include <strings.h>

#include "platform/print/print_services.h"
#include "platform/runtime/conversions.h"
#include "platform/runtime/number_text.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

std::optional<std::string> g_current;

std::string Trimmed(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

}  // namespace

namespace detail {
void ForgetCurrentPrinter() { g_current.reset(); }
}  // namespace detail

std::vector<std::string> PrinterNames() { return CurrentPrintServices().PrinterNames(); }

bool SamePrinterName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

void SortPrinterNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        // Names equal apart from case are ordered by byte value, so "A" always comes before "a".
        return c != 0 ? c < 0 : a < b;
    });
}

int PrinterIndex(const std::string& name) {
    std::vector<std::string> names = PrinterNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (SamePrinterName(names[i], name)) return static_cast<int>(i);
    }
    return -1;
}

const std::string& CurrentPrinter() {
    // An empty result is stored too and is not asked for again until ForgetCurrentPrinter resets
    // it.
    if (!g_current) {
        std::string name = CurrentPrintServices().DefaultPrinter();
        if (name.empty()) {
            std::vector<std::string> names = PrinterNames();
            if (!names.empty()) name = names.front();
        }
        g_current = name;
    }
    return *g_current;
}

void SelectPrinterByIndex(int index) {
    std::vector<std::string> names = PrinterNames();
    if (index < 0 || index >= static_cast<int>(names.size())) Raise(err::SubscriptOutOfRange);
    g_current = names[index];
}

bool SelectPrinterByName(const std::string& name) {
    const int index = PrinterIndex(name);
    if (index < 0) return false;
    // Stores the list's spelling, not the caller's.
    g_current = PrinterNames()[static_cast<size_t>(index)];
    return true;
}

std::string ResolveStoredPrinter(const std::string& name, const std::string& index_text) {
    std::vector<std::string> names = PrinterNames();
    const std::string wanted = Trimmed(name);
    // A matching name wins over the index; a blank name goes straight to the index. The index text
    // becomes a number, and a value outside the list raises a subscript error.
    if (!wanted.empty()) {
        for (const std::string& listed : names) {
            if (SamePrinterName(listed, wanted)) return listed;
        }
    }
    const int32_t index = CLng(Val(index_text));
    if (index < 0 || index >= static_cast<int32_t>(names.size())) Raise(err::SubscriptOutOfRange);
    return names[index];
}

void SelectStoredPrinter(const std::string& name, const std::string& index_text) {
    g_current = ResolveStoredPrinter(name, index_text);
}

bool ShowPrintDialog() {
    std::optional<std::string> chosen = CurrentPrintServices().ChoosePrinter(CurrentPrinter());
    // A cancelled dialog leaves the current printer as it was.
    if (!chosen) return false;
    g_current = *chosen;
    return true;
}

}  // namespace corvane

#include "platform/print/printer_list.h"

#include <optional>
#include <strings.h>

#include "platform/print/print_services.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

std::optional<std::string> g_current;

// The number a text begins with, blanks skipped; 0 when there is none.
long LeadingInteger(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 100000000) break;  // far beyond any printer list
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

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

int PrinterIndex(const std::string& name) {
    std::vector<std::string> names = PrinterNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (strcasecmp(names[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
    }
    return -1;
}

const std::string& CurrentPrinter() {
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

void SetCurrentPrinter(const std::string& name) { g_current = name; }

void SelectPrinterByIndex(int index) {
    std::vector<std::string> names = PrinterNames();
    if (index < 0 || index >= static_cast<int>(names.size())) Raise(err::SubscriptOutOfRange);
    g_current = names[index];
}

bool SelectPrinterByName(const std::string& name) {
    std::vector<std::string> names = PrinterNames();
    for (const std::string& listed : names) {
        if (strcasecmp(listed.c_str(), name.c_str()) == 0) {
            g_current = listed;
            return true;
        }
    }
    return false;
}

std::string ResolveStoredPrinter(const std::string& name, const std::string& index_text) {
    std::vector<std::string> names = PrinterNames();
    const std::string wanted = Trimmed(name);
    if (!wanted.empty()) {
        for (const std::string& listed : names) {
            if (strcasecmp(listed.c_str(), wanted.c_str()) == 0) return listed;
        }
    }
    long index = LeadingInteger(index_text);
    if (index < 0 || index >= static_cast<long>(names.size())) Raise(err::SubscriptOutOfRange);
    return names[index];
}

void SelectStoredPrinter(const std::string& name, const std::string& index_text) {
    g_current = ResolveStoredPrinter(name, index_text);
}

bool ShowPrintDialog() {
    std::optional<std::string> chosen = CurrentPrintServices().ChoosePrinter(CurrentPrinter());
    if (!chosen) return false;
    g_current = *chosen;
    return true;
}

}  // namespace corvane

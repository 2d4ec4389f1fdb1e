/*
 * Holds the installed PrintServices pointer and falls back to the system services when none is
 * set; each installation resets the current printer, so it is looked up again through the new
 * services.
 */
#include "platform/print/print_services.h"

namespace corvane {

namespace detail {
void ForgetCurrentPrinter();  // printer_list.cpp
}

namespace {
PrintServices* g_services = nullptr;
}

void SetPrintServices(PrintServices* services) {
    g_services = services;
    detail::ForgetCurrentPrinter();
}

PrintServices& CurrentPrintServices() { return g_services ? *g_services : SystemPrintServices(); }

}  // namespace corvane

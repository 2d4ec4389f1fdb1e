#pragma once
// The printers of the CUPS server that libcups points at (CUPS_SERVER, else the local one):
// their names, the default, and ports for jobs. Every call has a time limit, asks for no
// password, and checks every answer.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/print/print_services.h"

namespace corvane {

// Names of the server's destinations (instances left out), in name order; empty when the
// server cannot be reached.
std::vector<std::string> CupsPrinterNames();

// The default destination; empty when there is none or the server cannot be reached.
std::string CupsDefaultPrinter();

using CupsOptions = std::vector<std::pair<std::string, std::string>>;

// A port for one job of the given document format (CUPS_FORMAT_RAW for raw bytes) and job
// options. nullptr when the server knows no such printer; raises 482 when the server cannot
// be reached or does not answer.
std::unique_ptr<RawPort> OpenCupsPrinter(const std::string& device, const std::string& format,
                                         const CupsOptions& options = {});

}  // namespace corvane

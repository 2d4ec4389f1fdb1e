#pragma once
// What printing needs of the system: the printer list, the default printer, a raw port to a
// printer, the output of a page document, the print dialog, and a look at previews. Programs
// use the system's own services (CUPS and Qt); tests install a RecordingPrintServices. One
// implementation is installed per process, as the message boxes are.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/page_document.h"

namespace corvane {

class PreviewControl;

// A printer opened for a raw job, step by step as a spooler takes one. Every step reports
// whether it worked. Destroying the port closes the printer; a document that was started and
// not ended is cancelled, so a failed job prints nothing.
class RawPort {
public:
    virtual ~RawPort() = default;
    virtual bool StartDocument(const std::string& title) = 0;
    virtual bool StartPage() = 0;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDocument() = 0;
    virtual bool Close() = 0;
};

class PrintServices {
public:
    virtual ~PrintServices() = default;
    // Device names of the installed printers, in name order.
    virtual std::vector<std::string> PrinterNames() = 0;
    // The system's default printer; empty when it has none.
    virtual std::string DefaultPrinter() = 0;
    // Opens a printer for a raw job by device name: nullptr when no printer has that name.
    // Raises run-time error 482 when the print system cannot be reached.
    virtual std::unique_ptr<RawPort> OpenRawPrinter(const std::string& device) = 0;
    // Prints a page document on a printer; raises 482 when that fails.
    virtual void PrintPageDocument(const std::string& device, const PageDocument& document) = 0;
    // Shows the print dialog on `current`; the printer chosen, or nothing when cancelled.
    virtual std::optional<std::string> ChoosePrinter(const std::string& current) = 0;
    // Told each time a preview has laid out a document.
    virtual void PreviewLoaded(const PreviewControl&) {}
};

// Installs the implementation (not owned); nullptr restores the system's own services. Either
// way the current printer starts again from the default printer.
void SetPrintServices(PrintServices* services);
PrintServices& CurrentPrintServices();

// The system's services: printers, defaults and jobs through CUPS (the server named by
// CUPS_SERVER or the local one), page documents rendered by Qt, the print dialog of Qt. Page
// output and the dialog need a running Qt application.
PrintServices& SystemPrintServices();

}  // namespace corvane

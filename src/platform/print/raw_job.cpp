/*
 * Sends bytes to a printer as one raw job through the current print services. SendRawJob opens the
 * port by device name and hands it to RunJobSteps, whose chained checks stop at the first failing
 * step, so Close runs only after every earlier step succeeded.
 */
#include "platform/print/raw_job.h"

#include <memory>

#include "platform/print/print_services.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

bool RunJobSteps(RawPort* port, const std::string& title, std::string_view bytes) {
    return port && port->StartDocument(title) && port->StartPage() && port->Write(bytes) &&
           port->EndPage() && port->EndDocument() && port->Close();
}

RawJobResult SendRawJob(const std::string& device, std::string_view bytes) {
    std::unique_ptr<RawPort> port = CurrentPrintServices().OpenRawPrinter(device);
    // A null port means no listed printer of that name: nothing is sent and no error is raised.
    if (!port) return RawJobResult::UnknownPrinter;
    if (!RunJobSteps(port.get(), kRawDocumentTitle, bytes)) Raise(err::PrinterError);
    return RawJobResult::Printed;
}

}  // namespace corvane

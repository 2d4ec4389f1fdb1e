/*
 * Talks to the CUPS server to list printers, find the default one, and open a printer as a RawPort
 * that sends one job. Each connection uses a 10-second connect timeout, a 60-second answer timeout
 * that gives up rather than waiting on, and a password callback that refuses. A CupsPort owns its
 * connection: StartDocument creates the job and opens its document request, Write streams the
 * bytes in chunks, EndDocument finishes the request and records success, and Close releases the
 * connection only after a finished job. The destructor finishes a request left open and cancels a
 * job that did not finish.
 */
#include "platform/print/cups_printers.h"

#include <cups/cups.h>

#include <algorithm>
#include <strings.h>

#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// Milliseconds for making the connection; the answer timeout below is in seconds.
constexpr int kConnectTimeoutMs = 10000;
constexpr double kAnswerTimeoutSeconds = 60;

// Never prompt for a password on the terminal: an answer of nothing fails the request.
const char* NoPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Gives up on a server that stops answering instead of waiting for ever.
int GiveUp(http_t*, void*) { return 0; }

http_t* Connect() {
    // Installed before connecting, so any authentication asked on this connection fails instead of
    // prompting.
    cupsSetPasswordCB2(NoPassword, nullptr);
    // Server, port and encryption come from the CUPS client settings; the 1 asks for blocking I/O.
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kConnectTimeoutMs, nullptr);
    if (http) httpSetTimeout(http, kAnswerTimeoutSeconds, GiveUp, nullptr);
    // nullptr when the server cannot be reached; each caller checks it.
    return http;
}

class CupsPort : public RawPort {
public:
    CupsPort(http_t* http, std::string name, std::string format, CupsOptions options)
        : http_(http), name_(std::move(name)), format_(std::move(format)), options_(std::move(options)) {}

    ~CupsPort() override {
        // An open document request is finished first, so the connection is free for the cancel
        // request.
        if (in_request_) cupsFinishDocument(http_, name_.c_str());
        if (job_ != 0 && !finished_) cupsCancelJob2(http_, name_.c_str(), job_, 0);
        // Close may already have released the connection and left nullptr.
        if (http_) httpClose(http_);
    }

    bool StartDocument(const std::string& title) override {
        // One job per port: a second StartDocument fails.
        if (job_ != 0) return false;
        cups_option_t* options = nullptr;
        int count = 0;
        for (const auto& [key, value] : options_) count = cupsAddOption(key.c_str(), value.c_str(), count, &options);
        job_ = cupsCreateJob(http_, name_.c_str(), title.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (job_ == 0) return false;
        // The final 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the server
        // is waiting for the data.
        in_request_ = cupsStartDocument(http_, name_.c_str(), job_, title.c_str(), format_.c_str(), 1) ==
                      HTTP_STATUS_CONTINUE;
        return in_request_;
    }

    // Pages have no request of their own and only report whether the document request is open.
    bool StartPage() override { return in_request_; }

    bool Write(std::string_view bytes) override {
        if (!in_request_) return false;
        constexpr size_t kChunk = 65536;
        // Sent in 64 KiB pieces: 150000 bytes go as 65536, 65536 and 18928. The first refused
        // piece fails the write, and what was already sent stays sent.
        for (size_t done = 0; done < bytes.size(); done += kChunk) {
            size_t n = std::min(kChunk, bytes.size() - done);
            if (cupsWriteRequestData(http_, bytes.data() + done, n) != HTTP_STATUS_CONTINUE) return false;
        }
        return true;
    }

    bool EndPage() override { return in_request_; }

    bool EndDocument() override {
        if (!in_request_) return false;
        in_request_ = false;
        ipp_status_t status = cupsFinishDocument(http_, name_.c_str());
        // IPP statuses at or below the last OK code count as success.
        finished_ = status <= IPP_STATUS_OK_EVENTS_COMPLETE;
        return finished_;
    }

    bool Close() override {
        // Only a finished job closes; otherwise the port keeps the connection so that the
        // destructor can cancel the job.
        if (!finished_) return false;
        httpClose(http_);
        http_ = nullptr;
        return true;
    }

private:
    http_t* http_;
    std::string name_;
    std::string format_;
    CupsOptions options_;
    int job_ = 0;
    bool in_request_ = false;
    bool finished_ = false;
};

}  // namespace

std::vector<std::string> CupsPrinterNames() {
    std::vector<std::string> names;
    http_t* http = Connect();
    if (!http) return names;
    cups_dest_t* dests = nullptr;
    int count = cupsGetDests2(http, &dests);
    for (int i = 0; i < count; ++i) {
        // Destinations with an instance are skipped, leaving one name per queue; a failed connect
        // gives an empty list.
        if (dests[i].instance == nullptr) names.emplace_back(dests[i].name);
    }
    cupsFreeDests(count, dests);
    httpClose(http);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Case is ignored first; names that differ only in case fall back to byte order, so Laser
        // sorts before laser and the order is total.
        int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::string CupsDefaultPrinter() {
    http_t* http = Connect();
    if (!http) return "";
    std::string name;
    // A null name asks for the default destination; when there is none the name stays empty.
    if (cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr)) {
        name = dest->name;
        cupsFreeDests(1, dest);
    }
    httpClose(http);
    return name;
}

std::unique_ptr<RawPort> OpenCupsPrinter(const std::string& device, const std::string& format,
                                         const CupsOptions& options) {
    // No device name means no printer, without contacting the server.
    if (device.empty()) return nullptr;
    http_t* http = Connect();
    if (!http) throw RuntimeError(err::PrinterError);
    cups_dest_t* dest = cupsGetNamedDest(http, device.c_str(), nullptr);
    if (!dest) {
        ipp_status_t status = cupsLastError();
        httpClose(http);
        // A queue the server does not know, or a lookup that reported no error, gives nullptr for
        // no such printer; any other failure is a printer error.
        if (status == IPP_STATUS_ERROR_NOT_FOUND || status <= IPP_STATUS_OK_EVENTS_COMPLETE) return nullptr;
        throw RuntimeError(err::PrinterError);
    }
    std::string name = dest->name;
    cupsFreeDests(1, dest);
    // The port takes over the connection and closes it.
    return std::make_unique<CupsPort>(http, std::move(name), format, options);
}

}  // namespace corvane

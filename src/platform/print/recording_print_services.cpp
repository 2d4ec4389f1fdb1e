/*
 * Records print work for tests instead of printing it. OpenRawPrinter hands a listed printer a
 * RecordingRawPort carrying any ordered failure step. The port gathers title and bytes and appends
 * the job to its owner's raw_jobs_ only when Close succeeds, then runs the after-print hook. Each
 * ordered failure (step, page document, open) is used up by the next call that reaches it. Print
 * dialogs take their answers in order from a queue.
 */
#include "platform/print/recording_print_services.h"

#include <stdexcept>

#include "platform/print/preview_control.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

class RecordingRawPort : public RawPort {
public:
    RecordingRawPort(RecordingPrintServices& owner, std::string printer, std::optional<RawStep> fail_at)
        : owner_(owner), fail_at_(fail_at) {
        job_.printer = std::move(printer);
    }
    bool StartDocument(const std::string& title) override {
        job_.title = title;
        return Step(RawStep::StartDocument);
    }
    bool StartPage() override { return Step(RawStep::StartPage); }
    bool Write(std::string_view bytes) override {
        if (!Step(RawStep::Write)) return false;
        job_.bytes.append(bytes);
        return true;
    }
    bool EndPage() override { return Step(RawStep::EndPage); }
    bool EndDocument() override { return Step(RawStep::EndDocument); }
    bool Close() override {
        if (!Step(RawStep::Close)) return false;
        owner_.raw_jobs_.push_back(job_);
        if (owner_.after_print_) owner_.after_print_();
        return true;
    }

private:
    // A step fails only when it matches the failure ordered at open. For example, fail_at_ Write
    // lets StartDocument and StartPage through and stops at Write, so no bytes are kept and no job
    // is recorded.
    bool Step(RawStep step) { return !(fail_at_ && *fail_at_ == step); }
    RecordingPrintServices& owner_;
    std::optional<RawStep> fail_at_;
    RecordedRawJob job_;
};

void RecordingPrintServices::SetPrinters(std::vector<std::string> names) {
    // Sorted here so that PrinterNames returns the printers in the list's own order.
    SortPrinterNames(names);
    printers_ = std::move(names);
}

void RecordingPrintServices::Clear() {
    raw_jobs_.clear();
    page_documents_.clear();
    previews_.clear();
    dialogs_.clear();
    dialog_answers_.clear();
    fail_at_.reset();
    fail_page_ = false;
    fail_open_ = false;
    after_print_ = nullptr;
}

std::unique_ptr<RawPort> RecordingPrintServices::OpenRawPrinter(const std::string& device) {
    // Cleared before throwing, so only the next open fails.
    if (fail_open_) {
        fail_open_ = false;
        throw RuntimeError(err::PrinterError);
    }
    for (const std::string& name : printers_) {
        if (SamePrinterName(name, device)) {
            // Moved to this port and reset, so the ordered failure applies to one job only.
            std::optional<RawStep> fail_at = fail_at_;
            fail_at_.reset();
            return std::make_unique<RecordingRawPort>(*this, name, fail_at);
        }
    }
    return nullptr;
}

void RecordingPrintServices::PrintPageDocument(const std::string& device, const PageDocument& document) {
    if (fail_page_) {
        fail_page_ = false;
        throw RuntimeError(err::PrinterError);
    }
    bool listed = false;
    // Matched without regard to case, as in the raw open; an unlisted printer throws without
    // recording anything.
    for (const std::string& name : printers_) listed = listed || SamePrinterName(name, device);
    if (!listed) throw RuntimeError(err::PrinterError);
    page_documents_.push_back({device, document});
    if (after_print_) after_print_();
}

std::optional<std::string> RecordingPrintServices::ChoosePrinter(const std::string& current) {
    if (dialog_answers_.empty()) {
        throw std::logic_error("unexpected print dialog (current printer \"" + current + "\")");
    }
    // Recorded only when an answer exists; the logic_error path above records nothing.
    dialogs_.push_back(current);
    std::optional<std::string> answer = dialog_answers_.front();
    dialog_answers_.pop_front();
    return answer;
}

void RecordingPrintServices::PreviewLoaded(const PreviewControl& preview) {
    previews_.push_back({preview.SourcePath(), preview.Document()});
}

}  // namespace corvane

#pragma once
// Print services for tests: a printer list and default of the test's choosing, and a record of
// every raw job, page document, preview and print dialog, with failures to order.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/print/page_document.h"
#include "platform/print/print_services.h"

namespace corvane {

struct RecordedRawJob {
    std::string printer;
    std::string title;
    std::string bytes;
};

struct RecordedPageDocument {
    std::string printer;
    PageDocument document;
};

struct RecordedPreview {
    std::string source;  // the file the preview laid out
    PageDocument document;
};

// The step of a raw job at which a failure can be ordered.
enum class RawStep { StartDocument, StartPage, Write, EndPage, EndDocument, Close };

class RecordingPrintServices : public PrintServices {
public:
    // The installed printers; the list shows them in name order, as the system's does.
    void SetPrinters(std::vector<std::string> names);
    void SetDefaultPrinter(std::string name) { default_ = std::move(name); }
    // The next raw job fails at this step (and records nothing).
    void FailRawJobAt(RawStep step) { fail_at_ = step; }
    // The next page document fails to print (and records nothing).
    void FailNextPageDocument() { fail_page_ = true; }
    // The print service cannot be reached on the next open (run-time error 482).
    void FailNextOpen() { fail_open_ = true; }
    // Runs after each raw job or page document has gone through: what a test orders to happen
    // between a print and what follows it.
    void AfterEachPrint(std::function<void()> hook) { after_print_ = std::move(hook); }
    // Answers the next print dialog: a printer name chosen, or nullopt for Cancel. A dialog
    // with no answer left is a test failure: it throws std::logic_error.
    void AnswerPrintDialog(std::optional<std::string> choice) { dialog_answers_.push_back(std::move(choice)); }

    const std::vector<RecordedRawJob>& raw_jobs() const { return raw_jobs_; }
    const std::vector<RecordedPageDocument>& page_documents() const { return page_documents_; }
    const std::vector<RecordedPreview>& previews() const { return previews_; }
    // The printer each print dialog was shown on.
    const std::vector<std::string>& print_dialogs() const { return dialogs_; }
    void Clear();

    std::vector<std::string> PrinterNames() override { return printers_; }
    std::string DefaultPrinter() override { return default_; }
    std::unique_ptr<RawPort> OpenRawPrinter(const std::string& device) override;
    void PrintPageDocument(const std::string& device, const PageDocument& document) override;
    std::optional<std::string> ChoosePrinter(const std::string& current) override;
    void PreviewLoaded(const PreviewControl& preview) override;

private:
    friend class RecordingRawPort;
    std::vector<std::string> printers_;
    std::string default_;
    std::optional<RawStep> fail_at_;
    bool fail_page_ = false;
    bool fail_open_ = false;
    std::function<void()> after_print_;
    std::deque<std::optional<std::string>> dialog_answers_;
    std::vector<RecordedRawJob> raw_jobs_;
    std::vector<RecordedPageDocument> page_documents_;
    std::vector<RecordedPreview> previews_;
    std::vector<std::string> dialogs_;
};

// Installs a RecordingPrintServices for the lifetime of the guard.
class ScopedRecordingPrintServices : public RecordingPrintServices {
public:
    ScopedRecordingPrintServices() { SetPrintServices(this); }
    ~ScopedRecordingPrintServices() override { SetPrintServices(nullptr); }
};

}  // namespace corvane

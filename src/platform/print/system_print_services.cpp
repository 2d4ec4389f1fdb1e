// The system's print services: CUPS for the printer list, the default printer and every job;
// Qt for drawing page documents (to PDF, which the printer's queue takes) and for the print
// dialog.
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <cups/cups.h>

#include "platform/print/cups_printers.h"
#include "platform/print/page_render.h"
#include "platform/print/print_services.h"
#include "platform/print/raw_job.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

// The media keyword a print queue takes for a paper code.
const char* MediaFor(int paper_code) {
    switch (paper_code) {
        case paper::Legal: return "na_legal_8.5x14in";
        case paper::FanfoldUS: return "na_fanfold-us_11x14.875in";
        default: return "na_letter_8.5x11in";
    }
}

// Draws the document into a PDF file with QPrinter and returns the file's bytes; raises 482
// when that fails.
std::string RenderPdf(const PageDocument& document) {
    if (QGuiApplication::instance() == nullptr) throw RuntimeError(err::PrinterError);
    QTemporaryDir dir;
    if (!dir.isValid()) throw RuntimeError(err::PrinterError);
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setDocName(QString::fromStdString(ProgramName()));
        printer.setCreator(QString::fromStdString(ProgramName()));
        if (!RenderDocument(printer, document)) throw RuntimeError(err::PrinterError);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw RuntimeError(err::PrinterError);
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

class SystemServices : public PrintServices {
public:
    std::vector<std::string> PrinterNames() override { return CupsPrinterNames(); }
    std::string DefaultPrinter() override { return CupsDefaultPrinter(); }

    std::unique_ptr<RawPort> OpenRawPrinter(const std::string& device) override {
        return OpenCupsPrinter(device, CUPS_FORMAT_RAW);
    }

    void PrintPageDocument(const std::string& device, const PageDocument& document) override {
        if (document.pages.empty()) return;
        const std::string pdf = RenderPdf(document);
        std::unique_ptr<RawPort> port =
            OpenCupsPrinter(device, CUPS_FORMAT_PDF, {{"media", MediaFor(document.pages.front().paper)}});
        if (!RunJobSteps(port.get(), ProgramName(), pdf)) throw RuntimeError(err::PrinterError);
    }

    std::optional<std::string> ChoosePrinter(const std::string& current) override {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
        QPrinter printer;
        if (!current.empty()) printer.setPrinterName(QString::fromStdString(current));
        QPrintDialog dialog(&printer);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
            return std::nullopt;
        }
        return printer.printerName().toStdString();
    }
};

}  // namespace

PrintServices& SystemPrintServices() {
    static SystemServices services;
    return services;
}

}  // namespace corvane

#pragma once
// The report work file ACCTLIST.RPT, held for the length of one report: opened with every
// other program locked out, so that a second report started in the same data folder meanwhile
// is told the file is in use instead of writing into it; emptied at once; its whole text
// written when the listing is complete.
#include <memory>
#include <string>

namespace corvane {

class RecordFile;

inline constexpr const char* kReportFileName = "ACCTLIST.RPT";

class HeldReportFile {
public:
    // Opens and empties the file: run-time error 70 when another program has it open.
    explicit HeldReportFile(const std::string& data_folder);
    ~HeldReportFile();
    const std::string& path() const { return path_; }
    // Writes the report's text as the whole file.
    void Write(const std::string& text);
    void Close();

private:
    std::string path_;
    std::unique_ptr<RecordFile> file_;
};

}  // namespace corvane

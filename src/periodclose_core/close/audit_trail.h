#pragma once
// The audit trail of the roll-forward: ACCTLIST.RPT in the data folder, one line a lot rolled,
// a page heading every 51 lots, lines ending in CR LF, a page break a line holding only a form
// feed. The ticket report writes a file of the same name, so the run claims it for itself
// (no other program may open it) from its start to its end: a second run in the same data
// folder, or a ticket report printing meanwhile, is refused instead of writing into the same
// file.
#include <string>

namespace corvane {

class SharedFile;

inline constexpr const char* kAuditTrailFile = "ACCTLIST.RPT";

class AuditTrail {
public:
    // Claims the file in the data folder; run-time error 70 when another program holds it.
    // Nothing is written yet: a trail kept by an earlier run stays as it is until Create.
    explicit AuditTrail(const std::string& data_folder);
    ~AuditTrail();
    AuditTrail(const AuditTrail&) = delete;
    AuditTrail& operator=(const AuditTrail&) = delete;

    // Empties the file for this run's lines; the line counter starts at 0.
    void Create();
    // A lot's line: "LOT " + the 8-character ID as stored + " FORWARD BALANCED FOR PERIOD "
    // + start + " through " + end, after a page break when the page holds 51 lines, after the
    // page heading at the top of a page.
    void WriteLot(const std::string& lot_id, const std::string& start, const std::string& end);
    // The page break that closes the trail.
    void WritePageBreak();
    // The lines are kept and written to the file a large block at a time: this writes what is
    // kept, before the trail is printed (a failed write is error 61).
    void Flush();
    // Writes what is kept (a failure is let be: the trail is no data of the yard), then gives
    // the claim back; a file this run created and never wrote to is removed.
    void Release();

    const std::string& path() const { return path_; }
    bool created() const { return created_; }

private:
    void Write(const std::string& text);
    std::string path_;
    int fd_ = -1;
    SharedFile* claim_ = nullptr;
    bool existed_ = false;
    bool created_ = false;
    int counter_ = 0;
    std::string kept_;  // lines not written yet
};

}  // namespace corvane

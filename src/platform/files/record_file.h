#pragma once
// Random-access files of fixed-length records, numbered from 1, opened the way the originals
// opened them: access (read, write, read/write) and a sharing clause that other programs must
// respect. Every failure is a RuntimeError with the original error number.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvane {

enum class Access { Read, Write, ReadWrite };

// How long an open waits for a file another program holds before it is refused (error 70):
// another program's save holds its files for the moment of its commit, through its syncs. A unit
// of work waits as long for its holds (unit_of_work.h). A file held longer (a report run that
// keeps it from others for the whole run, a workstation gone until the server's lease on its
// locks ends) is refused once the wait is over.
inline constexpr std::chrono::milliseconds kHeldFileWait{3000};
// An open that is refused at once when another program holds the file: a unit's holds, which
// try again themselves, all or none (unit_of_work.h), and a look at who holds a file now.
inline constexpr std::chrono::milliseconds kRefuseAtOnce{0};

class SharedFile;  // this program's lock descriptor of one file (share_locks.h)

// The sharing clause of an open: what this open lets other programs do. An open is refused
// (error 70, once its wait is over) when another program's open denies the access it asks for,
// or when it would deny an access that another program's open already has. Opens of one program
// never refuse each other: a program may open a file again that it already holds.
enum class Share {
    Shared,         // "Shared": others may read and write
    LockRead,       // "Lock Read": others may not read
    LockWrite,      // "Lock Write": others may not write
    LockReadWrite,  // "Lock Read Write": others may not open it at all
    Default,        // no clause: denies nothing, so other programs may use the file meanwhile
};

class RecordFile {
public:
    // Opens path (resolved without regard to case, see ResolvePath). A read-only open of a
    // missing file is error 53 (76 when its folder is missing); an open with write access
    // creates it. A conflict with another program's open is tried again until `wait` is over,
    // then error 70; every other failure is raised at once. Inside files a read keeps together
    // (TakeTogether, taken_together.h), such a conflict met while the read keeps another file
    // lets go of them all instead of waiting. A record length of 0 or below is error 59.
    RecordFile(const std::string& path, int record_length, Access access, Share share,
               std::chrono::milliseconds wait = kHeldFileWait);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // The record's bytes, always record_length of them; a record never written or past the
    // end reads as NULs. Record 0 or below is error 63; a closed file is error 52.
    std::string Get(int64_t record) const;
    // Writes exactly record_length bytes: a shorter text is padded with blanks (as a
    // fixed-length string is), a longer one is cut. Writing past the end extends the file.
    void Put(int64_t record, std::string_view bytes);

    // Cuts or extends the file to `records` records (extended records read as NULs). Needs
    // write access (error 54 otherwise).
    void Truncate(int64_t records);
    // File length / record length, rounded to the nearest whole number, a half to the even.
    int64_t RecordCount() const;
    // The file's length in bytes.
    int64_t ByteLength() const;
    int record_length() const { return record_length_; }
    const std::string& path() const { return path_; }
    Access access() const { return access_; }
    Share share() const { return share_; }
    bool is_open() const { return fd_ >= 0; }
    void Close();
    // Keeps this open through the program's own "close all files" (CloseAllFiles), as a unit of
    // work keeps its holds through the closes of the routines it runs; CloseEveryFile (the error
    // trap's close and the end of the program) still closes it.
    void KeepThroughCloseAll() { kept_ = true; }
    // While a unit of work runs in this program (journal.h), the file keeps every write of this
    // program in memory until the unit commits; every open of the file in this program sees
    // them. created: the unit's hold created the file.
    void KeepWritesUntilCommit(bool created);

    // For text files opened as records of one byte (the IIF files): adds bytes at the end, and
    // the whole file's bytes.
    void Append(std::string_view bytes);
    std::string ReadAll() const;

    // An advisory exclusive lock of one byte beyond the records and below the share bytes
    // (share_locks.h), through this program's descriptor of the file, so that no system call
    // opens the file again: false while another program holds that byte (this program's own
    // opens of the file share it). Needs write access (error 54). UnlockByte gives it back;
    // otherwise it lasts until this program's last open of the file closes.
    bool TryLockByte(int64_t offset);
    void UnlockByte(int64_t offset);
    // Whether the running unit of work keeps this file's writes until its commit (journal.h).
    bool WritesKeptUntilCommit() const;

    // Lets this open serve every later open of the same file in this program, by the name it
    // was opened with or the name it resolved to, until it closes: such an open takes this
    // open's descriptor and share bytes as they are, with no system call (no look-up of the
    // name, no open, no share-lock call unless it claims a share byte this program does not
    // hold yet). For a long run that holds its files and opens them record by record.
    void ServeOpens(const std::string& as_named);
    // Whether an open of `path` would be served by such an open.
    static bool Served(const std::string& path);
    // This program's lock descriptor of the file that such an open serves by the name `path`
    // (share_locks.h), or nullptr when no open serves that name.
    static SharedFile* ServingFile(const std::string& path);

private:
    friend void CloseAllFiles();
    friend void CloseEveryFile();
    friend void ForgetInheritedFiles();

    // The file's bytes as this program sees them (the running unit's kept writes, the pages
    // kept while others may not write, or the disk), as pread; and a write of them.
    ssize_t ReadAt(char* out, size_t n, int64_t offset) const;
    void WriteAt(const char* data, size_t n, int64_t offset);

    std::string path_;
    int record_length_;
    Access access_;
    Share share_;
    int fd_ = -1;
    SharedFile* shared_ = nullptr;
    bool kept_ = false;
    bool serving_ = false;
};

// The path to use for a file: if a file of that name in any letter case exists in the folder,
// that one; otherwise the name as given (the system writes its names in upper case).
std::string ResolvePath(const std::string& path);

// Joins the data folder (which ends in "/") and a file name, resolving the name's case.
std::string DataFile(const std::string& folder, const std::string& name);

// Closes every record file this program has open (the "close all files" of the originals),
// except the holds of a running unit of work (KeepThroughCloseAll).
void CloseAllFiles();

// Closes every record file, holds included: before the error trap's message and at the end of
// the program, so that no other program is refused while the message waits.
void CloseEveryFile();

// How many record files this program has open now.
int OpenFileCount();

// The data folder of a program: the folder its executable was started from, followed by "/",
// also where that file was replaced or removed since (a new copy renamed over it while it
// started); never the process's current folder. The folder is opened here, once, and checked
// against the program's own file (the same device, reached through the same mount, its name there
// the program's file unless replaced): its descriptor in `fd` (taken over by the caller), which
// the program holds for its whole run (started_folder.h), so that what the path names later is
// never taken for it. "" where it cannot be told (the system does not say, that folder is not
// there any more, or a share the program was started from was let go as it started and the path
// now names a folder of this workstation's own), with `why` telling the clerk what happened and
// what to do. Only a program's main asks for it; everything below takes the folder as a parameter.
std::string ExecutableDataFolder(std::string* why = nullptr, int* fd = nullptr);

}  // namespace corvane

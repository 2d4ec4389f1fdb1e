/*
 * Keeps this program's one table of file entries, looked up by device and inode; the table owns
 * each entry and, from AddSharedFile on, its descriptor, which RemoveSharedFile closes. MarkKept
 * numbers kept files in the order they are marked, and Unkeep or ResetKeptFiles clears those
 * fields.
 */
#include "platform/files/shared_file.h"

#include <unistd.h>

#include <algorithm>

namespace corvane {
namespace {

struct Table {
    std::vector<std::unique_ptr<SharedFile>> files;
    // Starts at 1, so a kept_as of 0 (what Unkeep sets) is never a kept file's number.
    uint64_t next_kept = 1;
    bool kept_writes_lost = false;
};

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

// A linear scan that returns the first match, or nullptr.
SharedFile* FindSharedFile(dev_t dev, ino_t ino) {
    for (auto& f : TheTable().files)
        if (f->dev == dev && f->ino == ino) return f.get();
    return nullptr;
}

SharedFile* AddSharedFile(std::unique_ptr<SharedFile> file) {
    TheTable().files.push_back(std::move(file));
    return TheTable().files.back().get();
}

void RemoveSharedFile(SharedFile* file) {
    Table& table = TheTable();
    for (auto it = table.files.begin(); it != table.files.end(); ++it) {
        if (it->get() != file) continue;
        // Kept writes that were changed and not committed die with the entry, so the unit is
        // marked unable to commit.
        if (file->kept && file->pending && file->pending->Changed()) table.kept_writes_lost = true;
        ::close(file->fd);
        table.files.erase(it);
        return;
    }
}

int SharedFileCount() { return static_cast<int>(TheTable().files.size()); }

std::vector<SharedFile*> KeptFiles() {
    std::vector<SharedFile*> kept;
    for (auto& f : TheTable().files)
        if (f->kept) kept.push_back(f.get());
    // Sorted by kept_as: a file marked second (kept_as 2) comes after the one marked first.
    std::sort(kept.begin(), kept.end(), [](const SharedFile* a, const SharedFile* b) { return a->kept_as < b->kept_as; });
    return kept;
}

void MarkKept(SharedFile* file, bool created, std::string path) {
    file->kept = true;
    file->created = created;
    file->kept_path = std::move(path);
    file->kept_as = TheTable().next_kept++;
}

void Unkeep(SharedFile* file) {
    file->pending.reset();
    file->kept = false;
    file->created = false;
    file->kept_as = 0;
    file->kept_path.clear();
}

bool KeptWritesLost() { return TheTable().kept_writes_lost; }

void ResetKeptFiles() {
    for (auto& f : TheTable().files)
        if (f->kept) Unkeep(f.get());
    TheTable().kept_writes_lost = false;
}

void ForgetInheritedSharedFiles() {
    // Our copies of the parent's descriptors: closing them leaves the parent's locks alone.
    Table& table = TheTable();
    for (auto& f : table.files) ::close(f->fd);
    table.files.clear();
    table.kept_writes_lost = false;
}

}  // namespace corvane

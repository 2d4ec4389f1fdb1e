#pragma once
// A record file named by its layout (file name in the data folder and record length) and opened
// the way one use of it asks (its access and sharing clause).
#include <string>

#include "platform/files/record_file.h"

namespace corvane {

struct FileLayout {
    const char* name;
    int length;
};

struct Opening {
    Access access;
    Share share;
};

// The openings the period close and the payments program use:
//   read and write, other writers denied (the roll-forward's files, the payments file);
inline constexpr Opening kOpenDenyWriters{Access::ReadWrite, Share::LockWrite};
//   read only, no clause;
inline constexpr Opening kOpenRead{Access::Read, Share::Default};
//   read only, other writers denied;
inline constexpr Opening kOpenReadDenyWriters{Access::Read, Share::LockWrite};
//   read and write, no clause (a plain random file).
inline constexpr Opening kOpenPlain{Access::ReadWrite, Share::Default};

class LayoutFile : public RecordFile {
public:
    LayoutFile(const std::string& folder, const FileLayout& layout, const Opening& opening)
        : RecordFile(DataFile(folder, layout.name), layout.length, opening.access, opening.share) {}
};

}  // namespace corvane

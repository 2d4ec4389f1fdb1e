#include "platform/files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/held_folders.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {

void RaiseOpenError(int e, const std::string& path) {
    switch (e) {
        case ENOENT: {
            // "File not found" when the folder is there, "Path not found" when it is not.
            auto slash = path.find_last_of('/');
            if (slash != std::string::npos && slash > 0) {
                struct stat st;
                if (StatPath(path.substr(0, slash), st) != 0 || !S_ISDIR(st.st_mode)) {
                    Raise(err::PathNotFound);
                }
            }
            Raise(err::FileNotFound);
        }
        case ENOTDIR: Raise(err::PathNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY: Raise(err::PermissionDenied);
        case EISDIR: Raise(75);
        case ENAMETOOLONG: Raise(err::BadFileName);
        case ENOSPC:
        case EDQUOT:
        case EFBIG: Raise(err::DiskFull);  // past the file size limit
        case EMFILE:
        case ENFILE: Raise(67);
        default: Raise(57);
    }
}

void RaiseIoError(int e) {
    switch (e) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: Raise(err::DiskFull);  // past the file size limit
        case EBADF: Raise(err::BadFileNumber);
        default: Raise(57);
    }
}

}  // namespace corvane

#pragma once
// A fresh data folder under the system's temporary folder, removed with everything in it when
// the object goes out of scope.
#include <string>

namespace corvane {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder followed by "/", as the programs hold their data folder.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace corvane

#include "platform/files/folder_missing.h"

#include <cctype>
#include <utility>

namespace corvane {

FolderMissing::FolderMissing(std::string folder, std::string account, std::string todo, std::string title)
    : RuntimeError(err::PathNotFound, StandardErrorDescription(err::PathNotFound) + " (" + account + ")"),
      folder_(std::move(folder)),
      account_(std::move(account)),
      todo_(std::move(todo)),
      title_(std::move(title)) {}

std::string FolderMissing::Told() const {
    std::string account = account_;
    if (!account.empty()) account.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(account.front())));
    return "Err...." + account;
}

}  // namespace corvane

#include "platform/files/folder_missing.h"

#include <utility>

namespace corvane {

FolderMissing::FolderMissing(std::string folder, std::string account, std::string todo, std::string title)
    : RuntimeError(err::PathNotFound, StandardErrorDescription(err::PathNotFound) + " (" + account + ")"),
      folder_(std::move(folder)),
      account_(std::move(account)),
      todo_(std::move(todo)),
      title_(std::move(title)) {}

}  // namespace corvane

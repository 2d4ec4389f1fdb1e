/*
 * Builds the folder-not-found run-time error, err::PathNotFound with the clerk's account appended
 * in brackets to its standard description, and forms the clerk's box texts from the stored parts.
 */
#include "platform/files/folder_missing.h"

#include <cctype>
#include <utility>

namespace corvane {

FolderMissing::FolderMissing(std::string folder, std::string account, std::string todo, std::string title,
                             bool again_here)
    : RuntimeError(err::PathNotFound, StandardErrorDescription(err::PathNotFound) + " (" + account + ")"),
      folder_(std::move(folder)),
      account_(std::move(account)),
      todo_(std::move(todo)),
      title_(std::move(title)),
      again_here_(again_here) {}

std::string FolderMissing::Told() const {
    std::string account = account_;
    // The first byte goes through unsigned char, so a byte above 127 never reaches toupper as a
    // negative value.
    if (!account.empty()) account.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(account.front())));
    return "Err...." + account;
}

std::string FolderMissing::WhatToDo(const std::string& again) const {
    return again_here_ ? todo_ + ", then " + again : todo_;
}

}  // namespace corvane

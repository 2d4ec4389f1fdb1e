#pragma once
// Whole-file reads and writes of the text work files: the report files (ACCTLIST.RPT,
// ACCPLIST.RPT, VOUCHER.RPT) and the IIF files. Text is single bytes, kept as it is; lines end
// in CR LF as the callers write them. Names are resolved without regard to case, as record
// files are. Failures are run-time errors with the original numbers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The file's bytes. A missing file is error 53 (76 when its folder is missing).
std::string ReadTextFile(const std::string& path);

// The file's lines without their line ends, as reading it line by line gives them: a line
// ends at CR LF, CR or LF; a last line without a line end counts; an empty file has none.
std::vector<std::string> ReadTextLines(const std::string& path);

// Replaces the file by text (creating it when missing, emptying an earlier one). The new
// contents appear whole or not at all: a failed write leaves the earlier file as it was.
void WriteTextFile(const std::string& path, std::string_view text);

// Adds text at the end of the file, creating it when missing. The open keeps the share modes:
// another program that has the file open refuses the append (error 70, once the open's wait for
// it is over), nothing written.
void AppendTextFile(const std::string& path, std::string_view text);

// The file's length in bytes as this program sees it (with the writes of a running unit of
// work), -1 when it is missing.
int64_t TextFileLength(const std::string& path);

// Creates a temporary file in folder (ending in "/"), named as RemoveAbandonedTempFiles knows
// them and locked against its removal for as long as the descriptor stays open: a file that is
// to take a name of its own once it is written whole. Its path in `path`; -1 with errno. It is
// made exclusively, never through a link, in the folder the program holds where the folder is
// held (held_folders.h).
int CreateTempFile(const std::string& folder, std::string& path);

// Removes from folder the temporary files of WriteTextFile whose writer stopped before they
// took their name (nothing of them was ever the file's contents). At the start of a program.
void RemoveAbandonedTempFiles(const std::string& folder);

// Deletes the file; a missing file is error 53.
void DeleteTextFile(const std::string& path);

// Empties the file where it is (in the folder the program holds, where it lies there): false, with
// errno, where it cannot be opened or cut.
bool EmptyTextFile(const std::string& path);

}  // namespace corvane

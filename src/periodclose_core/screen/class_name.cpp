/*
 * Reads and writes record 1 of the class-name layout. A read gives an empty name when the file is
 * absent or holds no record; a write trims the name, cuts and pads it to 30 characters and puts it
 * as record 1.
 */
#include "periodclose_core/screen/class_name.h"


#include "common/records/file_layout.h"
#include "common/records/record_io.h"
#include "common/text/text_helpers.h"
#include "lots/lot_files.h"
#include "platform/files/held_folders.h"

namespace corvane {

std::string ReadClassName(const std::string& data_folder) {
    if (!PathExists(DataFile(data_folder, kClassNameFile.name))) return "";
    LayoutFile file(data_folder, kClassNameFile, kOpenRead);
    if (file.RecordCount() < 1) return "";
    return TrimBoth(NulsToSpaces(GetRecord<ClassNameRecord>(file, 1).ClassName));
}

void WriteClassName(const std::string& data_folder, const std::string& name) {
    ClassNameRecord record;
    // A 40-character name keeps its first 30; a 5-character name gets 25 trailing blanks.
    record.ClassName = PadRight(TrimBoth(name).substr(0, 30), 30);
    LayoutFile file(data_folder, kClassNameFile, kOpenPlain);
    PutRecord(file, 1, record);
}

}  // namespace corvane

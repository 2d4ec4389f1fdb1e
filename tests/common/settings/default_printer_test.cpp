// PRINTERS.DAT: the two records of the product's default printer.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/settings/default_printer.h"
#include "common/yard_fixture.h"

namespace corvane {
namespace {

class DefaultPrinterTest : public YardTest {};

// Record 1 of 32 bytes holds the device and record 2 the index; trimming drops blanks and NULs
// alike, so "2" followed by 31 NULs reads as "2".
TEST_F(DefaultPrinterTest, ReadsBothRecordsTrimmedAndANeverWrittenRecordAsEmpty) {
    yard.WriteRecordBytes("PRINTERS.DAT", 32, 1, "  HP LaserJet 4  ");
    yard.WriteRecordBytes("PRINTERS.DAT", 32, 2, std::string("2") + std::string(31, '\0'));
    DefaultPrinterValues values = ReadDefaultPrinter(folder());
    EXPECT_EQ(values.device, "HP LaserJet 4");
    EXPECT_EQ(values.index, "2");
    EXPECT_EQ(ReadDefaultPrinterName(folder()), "HP LaserJet 4");

    // A record of all NULs trims to nothing, so the name reads as empty.
    yard.WriteRecordBytes("PRINTERS.DAT", 32, 1, std::string(32, '\0'));
    EXPECT_EQ(ReadDefaultPrinterName(folder()), "");
}

// Reading a missing file creates it, and both values read as empty.
TEST_F(DefaultPrinterTest, AMissingFileIsCreatedEmptyAndReadsAsNoPrinter) {
    DefaultPrinterValues values = ReadDefaultPrinter(folder());
    EXPECT_EQ(values.device, "");
    EXPECT_EQ(values.index, "");
    EXPECT_TRUE(std::filesystem::exists(folder() + "PRINTERS.DAT"));
}

// Each text is trimmed before it is cut, so the leading blank is dropped and the first 32
// characters after it are kept; shorter texts are padded with blanks.
TEST_F(DefaultPrinterTest, WritesTrimmedLeftJustifiedAndCutTo32) {
    WriteDefaultPrinter(folder(), {" Warehouse-Office-Dot-Matrix-Printer-2", " 3 "});
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), "Warehouse-Office-Dot-Matrix-Prin");
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), "3" + std::string(31, ' '));
    // Writing the name alone rewrites record 1 and leaves record 2 as written.
    WriteDefaultPrinterName(folder(), "Epson-LQ ");  // record 2 stays
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 1), "Epson-LQ" + std::string(24, ' '));
    EXPECT_EQ(Raw("PRINTERS.DAT", 32, 2), "3" + std::string(31, ' '));
}

}  // namespace
}  // namespace corvane

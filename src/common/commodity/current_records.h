#pragma once
// The program's shared current-record buffers and record numbers, one of each per master file:
// the find routines set the number, the Get and Put routines read and write exactly these
// buffers. Declared with their record types in the files' headers; this header gathers them.
#include "common/commodity/commodity_files.h"
#include "common/commodity/contract_files.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"

namespace corvane {

// Sets every shared buffer, record number and key list back to its state at program start
// (numbers 0, records and the price-lock text of NULs, empty key lists). Tests call it between
// cases; a program starts in that state.
void ResetCurrentRecords();

}  // namespace corvane

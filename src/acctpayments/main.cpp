// acctpayments: takes a customer's check and spreads it over the open charges and cattle notes
// of the customer's lots. Its data folder is the folder it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("acctpayments", argc, argv); }

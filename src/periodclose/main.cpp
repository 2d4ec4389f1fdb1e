// periodclose: closes the billing period of the feedyard (bills every lot, rolls the balances
// forward, posts to the general ledger). Its data folder is the folder it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("periodclose", argc, argv); }

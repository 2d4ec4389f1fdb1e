// periodclosebridge: closes the billing period of the feedyard (bills every lot, rolls the
// balances forward, writes the period's general journal to TRANSACT.IIF for Quicken). Its data
// folder is the folder it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("periodclosebridge", argc, argv); }

// tickreport: lists, totals and prints the commodity scale tickets. Its data folder is the
// folder it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("tickreport", argc, argv); }

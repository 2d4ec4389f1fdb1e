// The sample program in Qt windows, as every program's main starts it.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("sampleprog", argc, argv); }

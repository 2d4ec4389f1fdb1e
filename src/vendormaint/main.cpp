// vendormaint: keeps the commodity vendor file. Its data folder is the folder it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("vendormaint", argc, argv); }

// vendorpay: pays commodity vendors against their scale tickets. Its data folder is the folder
// it runs from.
#include "platform/qtforms/run_program.h"

int main(int argc, char** argv) { return corvane::RunQtProgram("vendorpay", argc, argv); }

// vortena-msgbox: shows one message dialog and returns the button pressed.

#include "tools/msgbox/msgbox.h"

int main(int argc, char** argv) { return vz::tools::msgboxMain(argc, argv); }

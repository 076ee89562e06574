// Entry point of the window program.
#include "app/qt/program.h"

int main(int argc, char* argv[]) { return ScalvaneMain(argc, argv); }

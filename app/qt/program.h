// The program's start, shared by main() and the start-up benchmark's probe.
#pragma once

#include <functional>

class QApplication;

// Checks for a display, creates the application and runs the window. `prepare` runs once the
// application exists, before the window is built (the benchmark hooks in there).
int ScalvaneMain(int argc, char* argv[], const std::function<void(QApplication&)>& prepare = {});

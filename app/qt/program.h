// The program's start, shared by main() and the start-up benchmark's probe.
#pragma once

#include <functional>

class QApplication;
class QTranslator;

// Loads Qt's own texts (the standard buttons) in the language the messages follow, from Qt's
// translations; false when there is none for it, or the messages are not translated.
bool LoadQtTranslation(QTranslator& translator);

// Checks for a display, creates the application and runs the window. `prepare` runs once the
// application exists, before the window is built (the benchmark hooks in there).
int ScalvaneMain(int argc, char* argv[], const std::function<void(QApplication&)>& prepare = {});

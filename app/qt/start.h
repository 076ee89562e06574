// The program's start, shared by main() and the start-up benchmark's probe: the run from the
// command line to the window, and the application object that runs the main dialog.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <utility>

#include "units/data_file_search.h"

class QApplication;
class QTranslator;

// Loads Qt's own texts (the standard buttons) in the language the messages follow, from Qt's
// translations; false when there is none for it, or the messages are not translated.
bool LoadQtTranslation(QTranslator& translator);

// Checks for a display, creates the application and runs the window. `prepare` runs once the
// application exists, before the window is built (the benchmark hooks in there).
int ScalvaneMain(int argc, char* argv[], const std::function<void(QApplication&)>& prepare = {});

// The application object: works out the application name and the help file from the program's
// own path, keeps the settings under the program's organisation name, and runs the main dialog
// modally.
class Program {
public:
    // programPath: the program's own file (QCoreApplication::applicationFilePath when empty).
    explicit Program(QString programPath = {});

    // --data-file PATH or --no-data-file from the command line; without either the data file
    // is searched for, the shipped catalogue from the program's own path.
    void SetDataFileOption(DataFileOption option) { m_dataFileOption = std::move(option); }

    // Runs the main window to its end; false, so the program then ends.
    bool Run();

    const QString& ApplicationName() const { return m_applicationName; }
    const std::string& HelpFilePath() const { return m_helpFilePath; }
    const std::string& DataFilePath() const { return m_dataFilePath; }  // empty: none

    // The program file's name without directory and extension.
    static QString ApplicationNameFor(const QString& programPath);
    // The program's file name with its final ".exe" replaced by ".chm" when it has one;
    // otherwise the file beside the program, with its name and ".chm", or, on an installed
    // system, the one in <prefix>/share/<name>/ when only that exists.
    static std::string HelpPathFor(const QString& programPath);

private:
    QString m_programPath;
    QString m_applicationName;
    std::string m_helpFilePath;
    DataFileOption m_dataFileOption;
    std::string m_dataFilePath;
};

// The application object: works out the application name and the help file from the program's
// own path, keeps the settings under the program's organisation name, and runs the main dialog
// modally.
#pragma once

#include <QString>

#include <string>
#include <utility>

#include "units/data_file_search.h"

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

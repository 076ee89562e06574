// The application object: works out the application name and the help file from the program's
// own path, points the settings at the "Kelmarq" location, and runs the main dialog modally.
#pragma once

#include <QString>

#include <string>

class CScalvaneApp {
public:
    // programPath: the program's own file (QCoreApplication::applicationFilePath when empty).
    explicit CScalvaneApp(QString programPath = {});

    // Runs the main window to its end; false, so the program then ends.
    bool InitInstance();

    const QString& ApplicationName() const { return m_strAppName; }
    const std::string& HelpFilePath() const { return m_strHelpFilePath; }

    // The program file's name without directory and extension.
    static QString ApplicationNameFor(const QString& programPath);
    // The program's file name with its final ".exe" replaced by ".chm" when it has one;
    // otherwise the file beside the program, with its name and ".chm", or, on an installed
    // system, the one in <prefix>/share/<name>/ when only that exists.
    static std::string HelpPathFor(const QString& programPath);

private:
    QString m_strProgramPath;
    QString m_strAppName;
    std::string m_strHelpFilePath;
};

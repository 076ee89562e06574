// The program's start: refuse politely without a display, then the application object.
#include "app/qt/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/qt/display_check.h"
#include "app/qt/scalvane_app.h"
#include "app/qt/settings_check.h"
#include "resources/translate.h"
#include "resources/version.h"
#include "units/data_file_search.h"

bool LoadQtTranslation(QTranslator& translator) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const std::string& language : MessageLanguages())
        if (translator.load(QStringLiteral("qtbase_") + QString::fromStdString(language), folder)) return true;
    return false;
}

int ScalvaneMain(int argc, char* argv[], const std::function<void(QApplication&)>& prepare) {
    StartTranslation(LocaleFolderOfThisProcess(), TextEncoding::Utf8);
    // Answered before any display is needed, so that it works over ssh and in package checks.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("scalvane " SCALVANE_VERSION "\n");
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "scalvane: %s\n", FillText(Tr("write error: %s"), {std::strerror(errno)}).c_str());
            return 1;
        }
        return 0;
    }
    IgnoreRelativeXdgFolders();  // before Qt or the data file search reads them
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    DataFileOption dataFile;
    std::string optionError;
    if (!TakeDataFileOptions(args, dataFile, optionError, false)) {
        std::fprintf(stderr, "scalvane: %s\n", optionError.c_str());
        return 2;
    }
    // QApplication would abort without a display; say so instead.
    DisplayChoice display = ChooseDisplay(CurrentDisplayEnvironment(argc, argv));
    if (!display.reachable) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(display.tried).c_str());
        return 1;
    }
    if (!display.platform.empty()) qputenv("QT_QPA_PLATFORM", display.platform.c_str());
    PlatformStartGuard guard(display.tried);
    QApplication application(argc, argv);
    guard.End();
    // Qt hands the desktop's locale to the C library too; numbers are read and written in the C
    // form whatever the desktop says.
    std::setlocale(LC_NUMERIC, "C");
    QTranslator qtTexts;  // the standard buttons of the message boxes
    if (LoadQtTranslation(qtTexts)) QApplication::installTranslator(&qtTexts);
    QApplication::setDesktopFileName(QStringLiteral("scalvane"));
    if (prepare) prepare(application);
    Program app;
    app.SetDataFileOption(dataFile);
    return app.Run() ? QApplication::exec() : 0;
}

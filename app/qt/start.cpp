// The program's start: refuse politely without a display, then the application object, which
// runs the main dialog to its end.
#include "app/qt/start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSessionManager>
#include <QTranslator>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/expression_store.h"
#include "app/qt/app_icon.h"
#include "app/qt/display_server.h"
#include "app/qt/find_and_digits_menu.h"
#include "app/qt/qt_host.h"
#include "app/qt/settings_check.h"
#include "app/main_dialog.h"
#include "resources/translation/translate.h"
#include "resources/version.h"
#include "units/catalogue_loader.h"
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

// Start-up, run and shutdown of the program.
Program::Program(QString programPath)
    : m_programPath(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : std::move(programPath)),
      m_applicationName(ApplicationNameFor(m_programPath)) {}

QString Program::ApplicationNameFor(const QString& programPath) {
    return QFileInfo(programPath).completeBaseName();
}

std::string Program::HelpPathFor(const QString& programPath) {
    if (programPath.isEmpty()) return {};
    // A program file named "*.exe" (a copy kept under the name it has on other systems) has its
    // help beside it under the same name with ".chm". Only the program's own ".exe" is replaced:
    // a folder such as "tools.exe.d" stays as it is.
    QFileInfo program(programPath);
    if (program.fileName().endsWith(QStringLiteral(".exe")))
        return (programPath.chopped(4) + QStringLiteral(".chm")).toStdString();
    QString name = program.completeBaseName() + QStringLiteral(".chm");
    QString beside = program.dir().filePath(name);
    if (!QFileInfo::exists(beside)) {
        QString installed = QDir::cleanPath(program.dir().filePath(
            QStringLiteral("../share/%1/%2").arg(program.completeBaseName(), name)));
        if (QFileInfo::exists(installed)) return installed.toStdString();
    }
    return beside.toStdString();
}

bool Program::Run() {
    m_helpFilePath = HelpPathFor(m_programPath);
    DataFilePlaces places = DataFilePlacesOfThisProcess();
    places.programPath = m_programPath.toStdString();
    m_dataFilePath = ChooseDataFile(m_dataFileOption, places);
    QCoreApplication::setApplicationName(m_applicationName);
    QCoreApplication::setOrganizationName(kOrganizationName);

    QtHost host(nullptr, m_applicationName);
    {
        DialogEngine engine(host, std::cerr);
        MainDialog dialog(host, engine.Get(), m_helpFilePath);
        dialog.Units().Loader().m_dataFilePath = m_dataFilePath;
        ExpressionStore store(ExpressionStore::DefaultPath(), std::cerr);
        dialog.SetStartExpression(store.Load());
        host.SetEvents(&dialog);
        FindAndDigitsMenu extras(host, dialog);
        host.Create();
        // The catalogue is loaded by now; categories its limit left out are said, as nothing in
        // the window shows them missing.
        if (const std::string note = CategoryLimitNote(dialog.Units().Report()); !note.empty())
            std::cerr << "scalvane: " << FillText(Tr("the data file %s: %s"), {m_dataFilePath, note}) << std::endl;
        // The typed script survives every way the window can end: closed by the user, or the
        // desktop session ending, which may not wait for the window to close.
        auto save = [&store, &dialog] { store.Save(dialog.CurrentExpression()); };
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &host, save);
#ifndef QT_NO_SESSIONMANAGER
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &host, [save](QSessionManager&) { save(); });
#endif
        // The program's icon, for its boxes and windows without one of their own; after the
        // main window's own (set as it is created), which it would otherwise replace first.
        host.AfterFirstPaint([] { QApplication::setWindowIcon(AppIcon()); });
        host.Run();  // the result is not used
        save();
        QObject::disconnect(qApp, nullptr, &host, nullptr);
        host.Destroy();
        host.SetEvents(nullptr);
    }
    return false;
}

// Start-up, run and shutdown of the program.
#include "app/qt/scalvane_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>

#include <iostream>

#include "app/qt/app_icon.h"
#include "app/qt/main_window_extras.h"
#include "app/qt/qt_host.h"
#include "app/expression_store.h"
#include "app/scalvane_dlg.h"
#include "resources/translate.h"
#include "units/catalogue_loader.h"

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

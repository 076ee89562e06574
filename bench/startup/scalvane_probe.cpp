// The program's own start path, ended as soon as its window has been painted once.
#include <QApplication>

#include "app/qt/program.h"
#include "app/qt/qt_host.h"
#include "bench/startup/probe_clock.h"

int main(int argc, char* argv[]) {
    CFirstPaint watch([](QWidget* w) { return qobject_cast<CQtHost*>(w) != nullptr; },
                      [](QWidget* w) { static_cast<CQtHost*>(w)->EndDialog(IDCANCEL); });
    int result = ScalvaneMain(argc, argv, [&](QApplication& app) { app.installEventFilter(&watch); });
    ReportPeakMemory();
    return result;
}

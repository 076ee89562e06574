// The program's own start path, ended as soon as its window has been painted once. With
// "--describe FILE" it also writes what its window's controls showed then (see window_controls.h),
// for the fair baseline; the option goes no further.
#include <QApplication>

#include <cstring>
#include <vector>

#include "app/qt/start.h"
#include "app/qt/qt_host.h"
#include "bench/startup/probe_clock.h"
#include "bench/startup/window_controls.h"

int main(int argc, char* argv[]) {
    std::vector<char*> args;
    QString describe;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--describe") == 0 && i + 1 < argc)
            describe = QString::fromLocal8Bit(argv[++i]);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    FirstPaint watch([](QWidget* w) { return qobject_cast<QtHost*>(w) != nullptr; },
                      [&describe](QWidget* w) {
                          if (!describe.isEmpty() && !window_controls::WriteFile(describe, window_controls::Describe(*w)))
                              std::fprintf(stderr, "cannot write %s\n", qPrintable(describe));
                          static_cast<QtHost*>(w)->Finish(IDCANCEL);
                      });
    int result = ScalvaneMain(count, args.data(), [&](QApplication& app) { app.installEventFilter(&watch); });
    ReportPeakMemory();
    return result;
}

// The yardstick: a Qt program that shows one empty dialog, given the main window's size
// (width height, as the Scalvane probe reports it), and nothing else. With "label" as a third
// argument the dialog holds one line of text, so it pays the font set-up any window with text pays.
// With "controls FILE" it holds plain Qt widgets for the controls FILE describes (see
// window_controls.h): the fair baseline, the main window's controls as they were at its first
// paint, at their places, with their texts and list lines.
#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstdlib>
#include <cstring>

#include "bench/startup/probe_clock.h"
#include "bench/startup/window_controls.h"

int main(int argc, char* argv[]) {
    int width = argc > 2 ? std::atoi(argv[1]) : 780;
    int height = argc > 2 ? std::atoi(argv[2]) : 290;
    QApplication app(argc, argv);
    FirstPaint watch([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                      [](QWidget* w) { static_cast<QDialog*>(w)->done(0); });
    app.installEventFilter(&watch);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    dialog.setFixedSize(width, height);
    if (argc > 3 && std::strcmp(argv[3], "label") == 0) new QLabel(QStringLiteral("Units Scalvane and Calculator"), &dialog);
    if (argc > 4 && std::strcmp(argv[3], "controls") == 0)
        window_controls::Build(dialog, window_controls::ReadFile(QString::fromLocal8Bit(argv[4])));
    dialog.exec();
    ReportPeakMemory();
    return 0;
}

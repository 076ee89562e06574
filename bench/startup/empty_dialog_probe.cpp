// The yardstick: a Qt program that shows one empty dialog, given the main window's size
// (width height, as the Scalvane probe reports it), and nothing else. With "label" as a third
// argument the dialog holds one line of text, so it pays the font set-up any window with text pays.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstring>

#include <cstdlib>

#include "bench/startup/probe_clock.h"

int main(int argc, char* argv[]) {
    int width = argc > 2 ? std::atoi(argv[1]) : 780;
    int height = argc > 2 ? std::atoi(argv[2]) : 290;
    QApplication app(argc, argv);
    CFirstPaint watch([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                      [](QWidget* w) { static_cast<QDialog*>(w)->done(0); });
    app.installEventFilter(&watch);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    dialog.setFixedSize(width, height);
    if (argc > 3 && std::strcmp(argv[3], "label") == 0) new QLabel(QStringLiteral("Units Scalvane and Calculator"), &dialog);
    dialog.exec();
    ReportPeakMemory();
    return 0;
}

// Typing into the find box of the real window, key by key, each key followed by the list's
// repaint: the cost of one key from the key event to the painted list. The typed texts are
// single names, other names and 'A to B' requests. Prints, per text, its slowest key with its
// milliseconds and the memory pages it first touched, and all its keys together; with --keys,
// every key. Under callgrind, TypeAndPaint alone is counted (bench/find_box_instructions.sh),
// which gives instructions per key. The time to open the box (Ctrl+F) comes first, and the time to
// open it again after Escape last.
//
//   QT_QPA_PLATFORM=offscreen build/bench/find_box_bench [--keys] [DATA-FILE] [TEXT...]
//
// Without DATA-FILE the built-in catalogue alone; with the shipped catalogue or a generated one
// (bench/find_box_instructions.sh makes 1,000 categories of 100 units).
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/find_and_digits_menu.h"
#include "app/qt/qt_host.h"
#include "app/qt/unit_find_box.h"
#include "app/main_dialog.h"

// Kept out of line so that callgrind can count it alone (--toggle-collect).
extern "C" __attribute__((noinline)) void TypeAndPaint(QLineEdit* field, QWidget* list, QChar key) {
    QTest::keyClick(field, key.toLatin1());
    list->repaint();
}

namespace {

long PagesTouched() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string dataFile;
    std::vector<std::string> texts;
    int first = 1;
    const bool everyKey = argc > 1 && std::string(argv[1]) == "--keys";
    if (everyKey) ++first;
    if (argc > first && std::string(argv[first]).find('/') != std::string::npos) dataFile = argv[first++];
    for (int i = first; i < argc; ++i) texts.emplace_back(argv[i]);
    if (texts.empty()) texts = {"m", "mile", "mi to km", "cup to ml", "72 f to c", "zzq"};

    QtHost host(nullptr, QStringLiteral("scalvane-find-bench"));
    std::ostringstream diagnostics;
    DialogEngine engine(host, diagnostics);
    MainDialog dialog(host, engine.Get());
    dialog.Units().Loader().m_dataFilePath = dataFile;
    host.SetMessagePresenter([](const QtHost::Message&) {});
    host.SetBeepPresenter([](BeepKind) {});
    host.SetEvents(&dialog);
    host.Create();
    host.show();
    FindAndDigitsMenu extras(host, dialog);
    QApplication::processEvents();
    const auto opening = std::chrono::steady_clock::now();
    extras.OpenFindBox();
    extras.FindBox()->repaint();
    std::printf("open (Ctrl+F)  %6.2f ms\n", Since(opening));
    UnitFindBox* box = extras.FindBox();
    QApplication::processEvents();

    int keys = 0;
    double total = 0;
    for (const std::string& text : texts) {
        box->TextField()->clear();
        QApplication::processEvents();
        double slowest = 0, all = 0;
        QChar slowestKey;
        long slowestPages = 0;
        for (QChar key : QString::fromStdString(text)) {
            const long pages = PagesTouched();
            const auto start = std::chrono::steady_clock::now();
            TypeAndPaint(box->TextField(), box->List()->viewport(), key);
            const double ms = Since(start);
            const long touched = PagesTouched() - pages;
            if (everyKey) std::printf("    '%c' %6.2f ms, %ld pages\n", key.toLatin1(), ms, touched);
            if (ms > slowest) {
                slowest = ms;
                slowestKey = key;
                slowestPages = touched;
            }
            all += ms;
            ++keys;
        }
        total += all;
        std::printf("%-14s %6.2f ms slowest key ('%c', %ld pages), %7.2f ms for %zu keys\n", ("'" + text + "'").c_str(),
                    slowest, slowestKey.toLatin1(), slowestPages, all, static_cast<size_t>(QString::fromStdString(text).size()));
    }
    std::printf("%d keys, %.2f ms a key on average\n", keys, total / keys);
    // Escape, and the box opened again: its names are kept, only renamed units are read again.
    QTest::keyClick(box->TextField(), Qt::Key_Escape);
    QApplication::processEvents();
    const auto reopening = std::chrono::steady_clock::now();
    extras.OpenFindBox();
    box->repaint();
    std::printf("reopen (Ctrl+F) %6.2f ms\n", Since(reopening));
    return 0;
}

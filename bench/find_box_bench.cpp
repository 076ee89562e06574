// Typing into the find box of the real window, key by key, each key followed by the list's
// repaint: the cost of one key from the key event to the painted list. The typed texts are
// single names, other names and 'A to B' requests. Prints, per text, the milliseconds of its
// slowest key and of all its keys together; under callgrind, TypeAndPaint alone is counted
// (bench/find_box_instructions.sh), which gives instructions per key.
//
//   QT_QPA_PLATFORM=offscreen build/bench/find_box_bench [DATA-FILE] [TEXT...]
//
// Without DATA-FILE the built-in catalogue alone; with the shipped catalogue or a generated one
// (bench/find_box_instructions.sh makes 1,000 categories of 100 units).
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string dataFile;
    std::vector<std::string> texts;
    int first = 1;
    if (argc > 1 && std::string(argv[1]).find('/') != std::string::npos) dataFile = argv[first++];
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
    extras.OpenFindBox();
    UnitFindBox* box = extras.FindBox();
    QApplication::processEvents();

    int keys = 0;
    double total = 0;
    for (const std::string& text : texts) {
        box->TextField()->clear();
        QApplication::processEvents();
        double slowest = 0, all = 0;
        for (QChar key : QString::fromStdString(text)) {
            const auto start = std::chrono::steady_clock::now();
            TypeAndPaint(box->TextField(), box->List()->viewport(), key);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            slowest = std::max(slowest, ms);
            all += ms;
            ++keys;
        }
        total += all;
        std::printf("%-14s %6.2f ms slowest key, %7.2f ms for %zu keys\n", ("'" + text + "'").c_str(), slowest, all,
                    static_cast<size_t>(QString::fromStdString(text).size()));
    }
    std::printf("%d keys, %.2f ms a key on average\n", keys, total / keys);
    return 0;
}

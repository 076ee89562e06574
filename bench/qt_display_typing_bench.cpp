// Typing into the calculator display of the real window, key by key as Qt key events, in
// Decimal and Unsigned Hex: "1+1+...+1=" of 10k, 30k and 100k characters. A key's cost must not
// grow with the text, so 100k characters should cost about ten times 10k; the last column says
// how far from that each length is. Each run checks the display's result.
//
//   QT_QPA_PLATFORM=offscreen build/bench/qt_display_typing_bench [characters...]
//
// SCALVANE_BENCH_WRAP=anywhere (break lines at any character) or =none (one long line) changes
// how the display wraps, to tell Qt's own line layout of the display's paragraph, which every
// key redoes in full, from the rest of a key's cost.
#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/qt_host.h"
#include "app/scalvane_dlg.h"
#include "calculator/calculator.h"

namespace {

std::string Sum(size_t characters, size_t& terms) {
    std::string text = "1";
    terms = 1;
    while (text.size() + 3 <= characters) {
        text += "+1";
        ++terms;
    }
    return text + "=";
}

struct Mode {
    const char* name;
    int radio;
    bool hex;
};

// Seconds for typing `text` into a fresh window's display in `mode`; the display's text after.
double TypeOnce(const Mode& mode, const std::string& text, std::string& result) {
    CQtHost host(nullptr, QStringLiteral("scalvane-typing-bench"));
    std::ostringstream diagnostics;
    CDialogEngine engine(host, diagnostics);
    CScalvaneDlg dialog(host, engine.Get());
    host.SetMessagePresenter([](const CQtHost::Message&) {});
    host.SetBeepPresenter([](BeepKind) {});
    host.SetEvents(&dialog);
    host.Create();
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
    qobject_cast<QAbstractButton*>(host.Control(mode.radio))->click();  // as the mouse does
    QWidget* display = host.Control(IDC_DISPLAY);
    const QString wrap = qEnvironmentVariable("SCALVANE_BENCH_WRAP");
    if (wrap == QLatin1String("anywhere")) qobject_cast<QPlainTextEdit*>(display)->setWordWrapMode(QTextOption::WrapAnywhere);
    if (wrap == QLatin1String("none")) qobject_cast<QPlainTextEdit*>(display)->setLineWrapMode(QPlainTextEdit::NoWrap);
    display->setFocus(Qt::OtherFocusReason);
    host.SetSel(IDC_DISPLAY, 0, -1);

    const auto start = std::chrono::steady_clock::now();
    for (char c : text) QTest::keyClick(display, c);
    const auto stop = std::chrono::steady_clock::now();
    result = host.GetWindowText(IDC_DISPLAY);
    host.Destroy();
    return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<size_t> lengths;
    for (int i = 1; i < argc; ++i) lengths.push_back(static_cast<size_t>(std::strtoul(argv[i], nullptr, 10)));
    if (lengths.empty()) lengths = {10000, 30000, 100000};

    const Mode modes[] = {{"Decimal", IDC_MODE_DECIMAL, false}, {"Unsigned Hex", IDC_MODE_UNSIGNED_HEX, true}};
    int failures = 0;
    std::printf("%-13s %9s %10s %10s %12s\n", "mode", "chars", "seconds", "us/key", "x first");
    for (const Mode& mode : modes) {
        double first = 0;
        for (size_t n : lengths) {
            size_t terms = 0;
            const std::string text = Sum(n, terms);
            std::string result;
            const double seconds = TypeOnce(mode, text, result);
            char expected[32];
            std::snprintf(expected, sizeof expected, mode.hex ? "%zX" : "%zu", terms);
            if (result != expected) {
                std::fprintf(stderr, "%s, %zu characters: the display shows \"%.40s\", not %s\n", mode.name,
                             text.size(), result.c_str(), expected);
                ++failures;
            }
            if (first == 0) first = seconds;
            std::printf("%-13s %9zu %10.3f %10.2f %12.2f\n", mode.name, text.size(), seconds,
                        seconds * 1e6 / static_cast<double>(text.size()), seconds / first);
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}

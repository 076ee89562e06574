// Typing into the calculator display of the real window, key by key as Qt key events, in each of
// the four modes: "1+1+...+1=" of 10k, 30k and 100k characters. A key's cost must not grow with
// the text, so 100k characters should cost about ten times 10k; the last column says how far
// from that each length is. With --paste the same texts (in "12345+...+1=" form) go in as one
// Ctrl+V each: a paste's cost should follow its length. With --per-key the window is painted
// after every key and the process's CPU time of the first and the last 500 keys is compared
// (bench/xvfb_typing_cpu.sh runs it on Xvfb). Each run checks the display's result.
//
//   QT_QPA_PLATFORM=offscreen build/bench/qt_display_typing_bench [--paste|--per-key] [--mode NAME] [characters...]
//
// SCALVANE_BENCH_WRAP=anywhere (break lines at any character) or =none (one long line) changes
// how the display wraps, to tell Qt's own line layout of the display's paragraph from the rest
// of a key's cost.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "app/qt/qt_host.h"
#include "app/main_dialog.h"
#include "calculator/calculator.h"

namespace {

// "t+t+...+1=" of at most `characters` characters, and what it adds up to.
std::string Sum(size_t characters, const std::string& term, unsigned long long termValue, unsigned long long& total) {
    std::string text;
    total = 0;
    while (text.size() + term.size() + 3 <= characters) {
        text += term;
        text += '+';
        total += termValue;
    }
    total += 1;
    return text + "1=";
}

struct Mode {
    const char* name;
    int radio;
    const char* format;  // of the expected result
    const char* term;    // of a pasted text; typing uses "1"
    unsigned long long termValue;
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds of the first and of the last `span` keys, each key painted before the next.
struct PerKey {
    double first = 0;
    double last = 0;
};
PerKey g_perKey;
constexpr size_t kSpan = 500;

// Seconds for typing (or pasting) `text` into a fresh window's display in `mode`; the display's
// text after.
double RunOnce(const Mode& mode, const std::string& text, bool paste, bool perKey, std::string& result) {
    QtHost host(nullptr, QStringLiteral("scalvane-typing-bench"));
    std::ostringstream diagnostics;
    DialogEngine engine(host, diagnostics);
    MainDialog dialog(host, engine.Get());
    host.SetMessagePresenter([](const QtHost::Message&) {});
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
    host.SelectText(IDC_DISPLAY, 0, -1);
    if (paste) QGuiApplication::clipboard()->setText(QString::fromStdString(text));

    const auto start = std::chrono::steady_clock::now();
    if (paste) {
        QTest::keyClick(display, Qt::Key_V, Qt::ControlModifier);
    } else if (perKey) {
        double mark = CpuSeconds();
        for (size_t i = 0; i < text.size(); ++i) {
            QTest::keyClick(display, text[i]);
            display->repaint();
            QApplication::processEvents();
            if (i + 1 == kSpan) g_perKey.first = CpuSeconds() - mark;
            if (i + 1 == text.size() - kSpan) mark = CpuSeconds();
        }
        g_perKey.last = CpuSeconds() - mark;
    } else {
        for (char c : text) QTest::keyClick(display, c);
    }
    QApplication::processEvents();  // the paint that follows
    const auto stop = std::chrono::steady_clock::now();
    result = host.Text(IDC_DISPLAY);
    host.Destroy();
    return std::chrono::duration<double>(stop - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool paste = false;
    bool perKey = false;
    const char* only = nullptr;
    std::vector<size_t> lengths;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--paste") == 0)
            paste = true;
        else if (std::strcmp(argv[i], "--per-key") == 0)
            perKey = true;
        else if (std::strcmp(argv[i], "--mode") == 0 && i + 1 < argc)
            only = argv[++i];
        else
            lengths.push_back(static_cast<size_t>(std::strtoul(argv[i], nullptr, 10)));
    }
    if (lengths.empty()) lengths = {10000, 30000, 100000};

    const Mode modes[] = {{"Decimal", IDC_MODE_DECIMAL, "%llu", "1", 1},
                          {"SignedHex", IDC_MODE_SIGNED_HEX, "%llX", "1", 1},
                          {"UnsignedHex", IDC_MODE_UNSIGNED_HEX, "%llX", "12", 0x12},
                          {"Binary", IDC_MODE_BINARY, "%llu", "1", 1}};
    int failures = 0;
    std::printf("%-12s %-6s %9s %10s %10s %12s\n", "mode", "input", "chars", "seconds", "us/char", "x first");
    for (const Mode& mode : modes) {
        if (only != nullptr && std::strcmp(only, mode.name) != 0) continue;
        double first = 0;
        for (size_t n : lengths) {
            unsigned long long total = 0;
            const std::string text = paste ? Sum(n, mode.term, mode.termValue, total) : Sum(n, "1", 1, total);
            std::string result;
            const double seconds = RunOnce(mode, text, paste, perKey, result);
            char expected[80];
            if (mode.radio == IDC_MODE_BINARY) {
                std::string bits;
                for (unsigned long long v = total; v != 0; v >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
                std::snprintf(expected, sizeof expected, "%s", bits.c_str());
            } else {
                std::snprintf(expected, sizeof expected, mode.format, total);
            }
            // The integer modes may show a leading zero to mark the sign.
            if (mode.radio != IDC_MODE_DECIMAL && result.size() > 1 && result[0] == '0') result.erase(0, 1);
            if (result != expected) {
                std::fprintf(stderr, "%s, %zu characters: the display shows \"%.40s\", not %s\n", mode.name,
                             text.size(), result.c_str(), expected);
                ++failures;
            }
            if (first == 0) first = seconds;
            std::printf("%-12s %-6s %9zu %10.3f %10.2f %12.2f\n", mode.name, paste ? "paste" : "typed", text.size(),
                        seconds, seconds * 1e6 / static_cast<double>(text.size()), seconds / first);
            if (perKey && text.size() >= 2 * kSpan)
                std::printf("%-12s CPU per key: first %zu %.1f us, last %zu %.1f us, last/first %.2f\n", mode.name,
                            kSpan, g_perKey.first * 1e6 / kSpan, kSpan, g_perKey.last * 1e6 / kSpan,
                            g_perKey.last / g_perKey.first);
            std::fflush(stdout);
        }
    }
    return failures == 0 ? 0 : 1;
}

// Soak run of the whole dialog on the in-memory host: random key events and edits across the
// units panel, the expression panel and the calculator, as a user at the keyboard would make
// them, bounded by a count and a time. After every event the dialog is idle again, and then no
// change guard may still be set. Prints the resident memory at the start and the end (and at
// every tenth of the run) and fails on a guard left set or on growth beyond --max-growth-mb.
//
//   scalvane_soak [--events N] [--seconds S] [--seed X] [--max-growth-mb M] [--data-file PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_dialog.h"
#include "platform/memory_host.h"
#include "resources/templates/window_tables.h"
#include "units/data_file_search.h"

namespace {

// Resident and peak resident memory of this process, in KiB.
struct Memory {
    long rss = 0;
    long peak = 0;
};

Memory ReadMemory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.rss = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::atol(line.c_str() + 6);
    }
    return m;
}

// One window: its host, engine and dialog, made and torn down as the program does.
class Window {
public:
    explicit Window(const std::string& dataFile)
        : m_engine(m_host, m_diagnostics), m_dialog(m_host, m_engine.Get(), "/nonexistent/help") {
        m_dialog.Units().Loader().m_dataFilePath = dataFile;
        m_host.SetEvents(&m_dialog);
        m_host.Create();
    }
    ~Window() { m_host.Destroy(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    MemoryHost& Host() { return m_host; }
    MainDialog& Dialog() { return m_dialog; }
    // What the engine wrote to its diagnostics stream is dropped now and then.
    void Forget() {
        notifications += m_host.NotificationCount();
        messages += static_cast<long>(m_host.Messages().size());
        m_host.ClearRecords();
        m_diagnostics.str({});
    }

    // The panels whose edits have a change guard left set.
    std::string SetGuards() {
        std::string found;
        if (m_dialog.Units().AnyChangeGuardSet()) found += " units panel";
        if (m_dialog.Calculator().AnyChangeGuardSet()) found += " calculator";
        return found;
    }

    long notifications = 0;  // counted up to the last Forget
    long messages = 0;

private:
    MemoryHost m_host;
    std::ostringstream m_diagnostics;
    DialogEngine m_engine;
    MainDialog m_dialog;
};

// Scripts pasted over the expression panel; the typing below then edits them. The loops are
// short, and typing cannot write "for" (its letters are not typed), so no event runs long.
const char* const kScripts[] = {
    "a=2+2\r\nb=3\r\na*b",
    "x=1e308*10",
    "-1e400",
    "sqrt(-1)",
    "1/0",
    "s=0\r\nfor(i=0;i<100;i=i+1)\r\ns=s+i",
    "for(i=0;i<50;i=i+1)\r\nj=i*i\r\nk=j/2",
    "pi*2",
    "((((((((1))))))))",
    "a=\r\n=\r\n)(",
    "x=5\r\nx==5?1:0",
    "",
};

const char kValueChars[] = "0123456789.eE-+*/() ";
const char kExprChars[] = "0123456789.+-*/()=<>!?:;, abcdeijkxyzpsqt\n";
const char kCalcChars[] = "0123456789.+-*/=eEabcdfABCDF() ";
const char kAnyChars[] = "0123456789abcdefghijklmnopqrstuvwxyz.+-*/=() \n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    DataFileOption option;
    std::string error;
    if (!TakeDataFileOptions(args, option, error, false)) {
        std::cerr << "scalvane_soak: " << error << "\n";
        return 2;
    }
    long events = 1000000;
    double seconds = 900;
    unsigned long long seed = 1;
    long maxGrowthMb = 64;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--events") events = std::atol(args[i + 1].c_str());
        else if (args[i] == "--seconds") seconds = std::atof(args[i + 1].c_str());
        else if (args[i] == "--seed") seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
        else if (args[i] == "--max-growth-mb") maxGrowthMb = std::atol(args[i + 1].c_str());
        else {
            std::cerr << "scalvane_soak: unknown option " << args[i] << "\n";
            return 2;
        }
    }
    const std::string dataFile = ChooseDataFile(option, DataFilePlacesOfThisProcess());

    std::mt19937_64 random(seed);
    auto below = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto pickChar = [&](const char* set, size_t size) { return set[below(size - 1)]; };
    auto typed = [&](const char* set, size_t size, size_t most) {
        std::string text;
        for (size_t n = 1 + below(most); n > 0; --n) text += pickChar(set, size);
        return text;
    };

    auto window = std::make_unique<Window>(dataFile);
    const Memory start = ReadMemory();
    std::printf("data file: %s\ncategories: %d\nstart: RSS %ld KiB\n", dataFile.empty() ? "(none)" : dataFile.c_str(),
                window->Dialog().Categories().Count(), start.rss);

    const auto began = std::chrono::steady_clock::now();
    const auto deadline = began + std::chrono::duration<double>(seconds);
    long done = 0, windows = 1, guardFaults = 0, slowEvents = 0, notifications = 0, messages = 0;
    std::string guardsLeftSet;
    double slowest = 0;
    const long report = events >= 10 ? events / 10 : 1;
    for (; done < events; ++done) {
        MemoryHost& host = window->Host();
        const auto before = std::chrono::steady_clock::now();
        if (before >= deadline) break;
        const size_t tool = below(100);
        if (tool < 35) {
            // Units panel.
            switch (below(8)) {
                case 0: host.UserPick(IDC_CATEGORY_LIST, static_cast<int>(below(static_cast<size_t>(std::max(1, host.LineCount(IDC_CATEGORY_LIST)))))); break;
                case 1:
                case 2: {
                    int id = below(2) == 0 ? IDC_FROM_UNIT : IDC_TO_UNIT;
                    int count = host.LineCount(id);
                    if (count > 0) host.UserPick(id, static_cast<int>(below(static_cast<size_t>(count))));
                    break;
                }
                case 3: host.UserType(below(2) == 0 ? IDC_FROM_UNIT : IDC_TO_UNIT, typed(kAnyChars, sizeof kAnyChars, 3)); break;
                case 4: host.UserReplaceText(below(2) == 0 ? IDC_FROM_VALUE : IDC_TO_VALUE, typed(kValueChars, sizeof kValueChars, 12)); break;
                default: {
                    int id = below(2) == 0 ? IDC_FROM_VALUE : IDC_TO_VALUE;
                    if (host.GetControl(id).text.size() > 40) host.UserReplaceText(id, "");
                    host.UserType(id, typed(kValueChars, sizeof kValueChars, 3));
                    break;
                }
            }
        } else if (tool < 60) {
            // Expression panel.
            switch (below(8)) {
                case 0: host.UserReplaceText(IDC_EXPRESSION, kScripts[below(std::size(kScripts))]); break;
                case 1:
                case 2: host.UserClick(IDC_EVALUATE); break;
                case 3: host.UserClick(IDC_SHOW_CONSTANTS); break;
                default:
                    if (host.GetControl(IDC_EXPRESSION).text.size() > 400) host.UserReplaceText(IDC_EXPRESSION, kScripts[0]);
                    host.UserType(IDC_EXPRESSION, typed(kExprChars, sizeof kExprChars, 4));
                    break;
            }
        } else if (tool < 90) {
            // Calculator: the keypad, the mode radios and the display typed into.
            switch (below(6)) {
                case 0:
                case 1:
                case 2: host.UserClick(IDC_KEY_0 + static_cast<int>(below(25))); break;  // 1005-1029
                case 3: host.UserClick(below(4) == 0 ? IDC_MODE_DECIMAL + static_cast<int>(below(4)) : IDC_KEY_HYPERBOLIC + static_cast<int>(below(13))); break;
                case 4:
                    if (host.GetControl(IDC_DISPLAY).text.size() > 60) host.UserClick(IDC_KEY_CLEAR);
                    host.UserType(IDC_DISPLAY, typed(kCalcChars, sizeof kCalcChars, 4));
                    break;
                default: host.UserReplaceText(IDC_DISPLAY, typed(kCalcChars, sizeof kCalcChars, 10) + (below(2) ? "=" : "")); break;
            }
        } else {
            // Keys as the window routes them, to whichever control has the focus.
            static constexpr int kFields[] = {IDC_FROM_UNIT, IDC_TO_UNIT, IDC_FROM_VALUE, IDC_TO_VALUE, IDC_EXPRESSION, IDC_DISPLAY, IDC_EVALUATE};
            switch (below(10)) {
                case 0: host.UserPressKey(Key::Tab); break;
                case 1: host.UserPressKey(Key::Home, kFields[below(std::size(kFields))]); break;
                case 2: host.UserPressKey(Key::Left, kFields[below(std::size(kFields))]); break;
                case 3: host.UserPressKey(Key::Enter, kFields[below(std::size(kFields))]); break;
                case 4: host.UserPressKey(below(50) == 0 ? Key::F1 : Key::ContextMenu); break;
                case 5: host.UserPressChar(pickChar(kAnyChars, sizeof kAnyChars), true); break;
                case 6:
                    if (below(200) == 0) host.UserChooseSystemMenu(IDM_ABOUTBOX);
                    else host.UserPressChar(pickChar(kAnyChars, sizeof kAnyChars), false, kFields[below(std::size(kFields))]);
                    break;
                default:
                    if (below(2000) == 0) host.UserPressKey(Key::Escape);  // closes the window: a new one opens
                    else host.UserPressChar(pickChar(kAnyChars, sizeof kAnyChars), false);
                    break;
            }
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        if (took > slowest) slowest = took;
        if (took > 0.1) ++slowEvents;

        // Idle again: every guarded write has seen its own notification.
        // A guard left set stays set until its edit's next notification, so a fault is counted
        // when it appears, not at every event it lasts.
        std::string set = window->SetGuards();
        if (!set.empty() && set != guardsLeftSet) {
            if (++guardFaults <= 5) std::printf("event %ld: guard left set:%s\n", done, set.c_str());
        }
        guardsLeftSet = set;
        if (host.Ended()) {
            window->Forget();
            notifications += window->notifications;
            messages += window->messages;
            window = std::make_unique<Window>(dataFile);
            ++windows;
        } else if (done % 1000 == 0) {
            window->Forget();
        }
        if ((done + 1) % report == 0)
            std::printf("after %ld events: RSS %ld KiB\n", done + 1, ReadMemory().rss);
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    window->Forget();
    notifications += window->notifications;
    messages += window->messages;
    window.reset();
    const Memory end = ReadMemory();
    std::printf("events: %ld in %.1f s (%.0f a second), windows opened: %ld\n", done, elapsed, done / elapsed, windows);
    std::printf("notifications delivered: %ld, message boxes: %ld\n", notifications, messages);
    std::printf("slowest event: %.3f s, events over 0.1 s: %ld\n", slowest, slowEvents);
    std::printf("end: RSS %ld KiB (peak %ld KiB), growth %ld KiB\n", end.rss, end.peak, end.rss - start.rss);
    std::printf("guards left set after an event: %ld\n", guardFaults);
    bool ok = guardFaults == 0 && end.rss - start.rss <= maxGrowthMb * 1024;
    if (done < events) std::printf("stopped by the time bound after %ld of %ld events\n", done, events);
    std::printf("%s\n", ok ? "soak: clean" : "soak: FAILED");
    return ok ? 0 : 1;
}

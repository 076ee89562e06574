// scalvane-cli calc: builds the dialog on the in-memory host, picks the number mode by clicking
// its radio, and types each text into the calculator display. Registers, operand, memory and
// the pending operator carry over from one text to the next, as in the window. Typing keys is
// what this command means, so it alone runs the dialog.
#include "tools/calc_command.h"

#include <optional>
#include <string_view>

#include "app/main_dialog.h"
#include "calculator/calculator.h"
#include "engine/engine.h"
#include "platform/memory_host.h"
#include "resources/translation/translate.h"
#include "tools/cli_output.h"
#include "tools/list_command.h"

namespace {

// What the window would show in a box or a sound becomes a line on standard error: "Scalvane:"
// followed by the message text as it stands, "beep" or "stop sound".
class StreamEcho : public MemoryHost::Echo {
public:
    explicit StreamEcho(std::ostream& err) : m_err(err) {}
    void OnMessage(const MemoryHost::Message& message) override { m_err << "Scalvane:" << message.text << '\n'; }
    void OnBeep(BeepKind kind) override { m_err << (kind == BeepKind::Stop ? Tr("stop sound") : Tr("beep")) << '\n'; }

private:
    std::ostream& m_err;
};

// The window's dialog on the in-memory host, created on construction (start-up runs, the
// catalogue loads) and destroyed again.
class CalcSession {
public:
    CalcSession(std::ostream& err, int digits) : m_echo(err), m_engine(host, err), m_dialog(host, m_engine.Get()) {
        host.SetEcho(&m_echo);
        m_dialog.Units().Loader().m_dataFilePath = CliDataFile();
        host.SetEvents(&m_dialog);
        host.Create();
        // After start-up, which applies the stored choice of the window.
        m_dialog.Calculator().SetDigits(digits);
    }
    ~CalcSession() { host.Destroy(); }
    CalcSession(const CalcSession&) = delete;
    CalcSession& operator=(const CalcSession&) = delete;

    MemoryHost host;

private:
    StreamEcho m_echo;
    DialogEngine m_engine;
    MainDialog m_dialog;
};

// Mode names on the command line, in the order of the radios (ORDER CalcMode).
constexpr std::string_view kModeNames[kCalcModeCount] = {"decimal", "signed-hex", "unsigned-hex", "binary"};

std::optional<CalcMode> ModeByName(std::string_view name) {
    for (int index = 0; index < kCalcModeCount; ++index)
        if (kModeNames[index] == name) return static_cast<CalcMode>(index);
    return std::nullopt;
}

// \r, \n and \\ of a shell argument; any other backslash stands for itself.
std::string Unescape(std::string_view text) {
    std::string typed;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == 'r' || next == 'n' || next == '\\') {
                typed += next == 'r' ? '\r' : next == 'n' ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        typed += text[i];
    }
    return typed;
}

int UsageError(std::ostream& err, const std::string& what) {
    err << "scalvane-cli calc: " << FillText(Tr("%s (see 'scalvane-cli calc --help')"), {what}) << '\n';
    return 2;
}

}  // namespace

void PrintCalcUsage(std::ostream& out) {
    out << Tr("  scalvane-cli calc [--mode decimal|signed-hex|unsigned-hex|binary] TEXT...\n"
              "      Types each TEXT into the calculator display as a user would and prints the\n"
              "      display afterwards, one line per TEXT. An \"=\" in TEXT replays it as keys:\n"
              "      '12+30=' prints 42. \\r or \\n is the Enter key, which stands for the pending\n"
              "      operator ('5+3\\r=' prints 11); \\\\ is a backslash. Line ends in the display are\n"
              "      printed as \\x0d\\x0a. The pending operation carries over from TEXT to TEXT. Messages\n"
              "      and beeps go to standard error. With --digits N (1 to 17) the Decimal results\n"
              "      are shown and handed on with N significant digits, as the window's Digits\n"
              "      shown does at 6, 10 and 15.\n");
}

int RunCalcCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, ResultDigits digits) {
    // The calculator hands its Decimal values on as texts of its digits: the shortest text of
    // the full value has no fixed number of digits to hand on.
    if (digits && *digits == 0)
        return UsageError(err, FillText(Tr("calc takes --digits from 1 to %s"), {std::to_string(kMostResultDigits)}));
    CalcMode mode = CalcMode::Decimal;
    bool modeGiven = false;
    std::vector<std::string> texts;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (options && (arg == "--help" || arg == "-h")) {
            PrintCalcUsage(out);
            return 0;
        }
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && (arg == "--mode" || arg.rfind("--mode=", 0) == 0)) {
            std::string name;
            if (arg == "--mode") {
                if (i + 1 >= args.size()) return UsageError(err, Tr("--mode needs a value"));
                name = args[++i];
            } else {
                name = arg.substr(7);
            }
            std::optional<CalcMode> chosen = ModeByName(name);
            if (!chosen) return UsageError(err, FillText(Tr("unknown mode '%s'"), {PrintableName(name)}));
            mode = *chosen;
            modeGiven = true;
            continue;
        }
        // Texts may begin with a single "-" (a negative number); "--" words are options.
        if (options && arg.rfind("--", 0) == 0) return UsageError(err, FillText(Tr("unknown option '%s'"), {PrintableName(arg)}));
        texts.push_back(Unescape(arg));
    }
    if (texts.empty()) return UsageError(err, Tr("no TEXT given"));

    CalcSession session(err, digits.value_or(KeypadCalculator::kDefaultDigits));
    MemoryHost& host = session.host;
    if (modeGiven) host.UserClick(IDC_MODE_FIRST + ModeIndex(mode));
    for (const std::string& text : texts) {
        host.SelectText(IDC_DISPLAY, 0, -1);
        host.UserType(IDC_DISPLAY, text);
        out << PrintableName(host.Text(IDC_DISPLAY)) << '\n';
    }
    return 0;
}

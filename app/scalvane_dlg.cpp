// The main dialog: start-up sequence, event table, the expression panel and shutdown.
#include "app/scalvane_dlg.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/script_warnings.h"
#include "platform/event_table.h"
#include "resources/resources.h"

namespace {

// The script works out to 12 (a is 4, b is 3, a*b is 12). OnInitDialog shows that result as a
// fixed text without evaluating, so the two must be changed together.
constexpr const char* kDefaultScript = "a=2+2\r\nb=3\r\na*b";

// The dialog's own rows of the event table: the expression panel and the help button. The units
// panel and the calculator route their controls' events themselves, and are asked first.
constexpr EventRow<MainDialog> kDialogEvents[] = {
    OnEvent(Notify::Clicked, IDC_EVALUATE, &MainDialog::OnEvaluate),
    OnEvent(Notify::Clicked, IDC_SHOW_CONSTANTS, &MainDialog::OnShowConstants),
    OnEvent(Notify::Clicked, IDC_HELP, &MainDialog::OnHelpButton),
};

}  // namespace

// Flushed piece by piece, so a message is already in the stream if the evaluation that wrote it
// never returns. Both kinds of output share one stream and keep their order.
void DialogEngineSink::Diagnostic(std::string_view text) { m_diagnostics << text << std::flush; }

void DialogEngineSink::StandardOutput(std::string_view text) { m_diagnostics << text << std::flush; }

// The units panel asks m_table for its engine while it is being constructed, so m_table must be
// declared ahead of m_units in the class; the order of this list does not decide it.
MainDialog::MainDialog(DialogPort& port, Engine& engine, std::string helpFile)
    : m_port(port),
      m_engine(engine),
      m_table(engine),
      m_units(port, m_table),
      m_calc(port, engine),
      m_helpFile(std::move(helpFile)),
      m_iconId(IDR_MAINFRAME),
      m_shortcutsLoaded(!FindAcceleratorTable(IDR_ACCELERATOR).empty()),
      m_editResult(&port, IDC_RESULT),
      m_editExpression(&port, IDC_EXPRESSION),
      m_checkConstants(&port, IDC_SHOW_CONSTANTS) {}

MainDialog::~MainDialog() = default;

bool MainDialog::OnInitDialog() {
    if (m_port.HasSystemMenu()) {
        std::string about = m_port.LoadString(IDS_ABOUTBOX);
        if (!about.empty()) {
            m_port.AppendSystemMenuSeparator();
            m_port.AppendSystemMenuItem(IDM_ABOUTBOX, about);
        }
    }
    m_port.SetIcon(m_iconId);

    // ApplyDigits rather than SetDigits: a start only reads the preference and does not write it
    // back. A stored number that is not among the choices is refused and m_digits stays as it was.
    ApplyDigits(m_port.GetProfileInt("Preferences", "digits", 6));

    m_constants.clear();
    m_expression = m_startExpression ? m_startExpression->script : kDefaultScript;
    m_units.OnInitDialog(m_constants);

    m_editExpression.SetWindowText(m_expression);
    m_editResult.SetWindowText(m_startExpression ? m_startExpression->result : "12");

    m_calc.OnInitDialog();

    int left = m_port.GetProfileInt("Preferences", "left", 0);
    int top = m_port.GetProfileInt("Preferences", "top", 0);
    // Both coordinates at 0 count as no stored position and leave the window where it opened; one
    // that is not 0 is enough to move it, as with 0 and 50.
    if (left != 0 || top != 0) m_port.MoveWindow(left, top);
    return true;
}

// The first taker ends the routing: the calculator sees only what the units panel declined, and
// kDialogEvents only what both declined.
void MainDialog::OnNotify(int control, Notify code) {
    if (m_units.OnNotify(control, code) || m_calc.OnNotify(control, code)) return;
    RouteEvent<MainDialog>(*this, kDialogEvents, control, code);
}

void MainDialog::OnCommand(int command) {
    // Enter outside the multi-line edits: swallowed, so it never closes the window.
    if (command == IDOK) return;
    if (command == IDCANCEL) {
        OnCancel();
        return;
    }
    // Any other command (an accelerator's) acts as a click on the control of that number.
    OnNotify(command, Notify::Clicked);
}

void MainDialog::OnSysCommand(int command) {
    switch (command) {
        case IDM_ABOUTBOX: m_port.RunAboutBox(); break;
        case IDM_DIGITS_6: SetDigits(6); break;
        case IDM_DIGITS_10: SetDigits(10); break;
        case IDM_DIGITS_15: SetDigits(15); break;
        default: break;
    }
}

// The one place where the digits change, so that the dialog, the calculator and the units panel
// agree. A refused number touches none of them. An expression result already shown keeps its text
// until the next evaluation.
bool MainDialog::ApplyDigits(int digits) {
    if (std::find(std::begin(kDigitsChoices), std::end(kDigitsChoices), digits) == std::end(kDigitsChoices)) return false;
    m_digits = digits;
    m_calc.SetDigits(digits);
    m_units.SetDigits(digits);
    return true;
}

void MainDialog::SetDigits(int digits) {
    if (ApplyDigits(digits)) m_port.WriteProfileInt("Preferences", "digits", digits);
}

void MainDialog::OnHelpInfo() { m_port.CallHtmlHelp(m_helpFile); }

// Takes the same way out as a cancel command, so the position is stored however the window is
// closed.
void MainDialog::OnClose() { OnCommand(IDCANCEL); }

// The flag makes a repeated call harmless: the units panel releases its categories once.
void MainDialog::OnDestroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    m_units.OnDestroy();
}

// Returns the command of the first entry that matches both key and control state, or 0 for none.
// Keys are compared exactly, so case counts.
int MainDialog::TranslateAccelerator(char key, bool control) {
    if (!m_shortcutsLoaded) return 0;
    for (const AcceleratorEntry& a : FindAcceleratorTable(IDR_ACCELERATOR))
        if (a.key == key && a.control == control) return a.command;
    return 0;
}

// The position is read and stored while the dialog still exists, before EndDialog.
void MainDialog::OnCancel() {
    WindowPos pos = m_port.GetWindowPos();
    m_port.WriteProfileInt("Preferences", "left", pos.x);
    m_port.WriteProfileInt("Preferences", "top", pos.y);
    m_port.EndDialog(IDCANCEL);
}

// --- expression panel ---

void MainDialog::OnEvaluate() {
    std::string shown = m_editExpression.GetWindowText();
    bool constantsShown = m_checkConstants.GetCheck() != 0;
    // The constants always come first.
    std::string script = constantsShown ? shown + m_expression : m_constants + shown;
    // Nothing to evaluate: the previous result and note stay on show.
    if (script.empty()) return;
    // The note reads the names the evaluation noted; the other tools' evaluations need none.
    const bool recorded = m_engine.RecordsNameNotes();
    // Switched on before EvalText, which does the noting, and put back to the caller's setting
    // only once the note has been built.
    m_engine.SetRecordNameNotes(true);
    double value = m_engine.EvalText(script);
    const std::string result = FormatG(value, m_digits);
    m_editResult.SetWindowText(result);
    // The user's script starts after the constants, whichever of the two is shown.
    const size_t scriptStart = constantsShown ? shown.size() : m_constants.size();
    ShowNote(EvaluationNote(m_engine, script, scriptStart, value, result));
    m_engine.SetRecordNameNotes(recorded);
}

// Describes the engine's latest evaluation, so it must run before another one. A failed parse
// gives its failure text alone; otherwise the warnings are joined one to a line, and no warnings
// give an empty string. With constants of 5 characters, scriptStart is 5, the offset of the user's
// first character in the joined script.
std::string EvaluationNote(const Engine& engine, const std::string& script, size_t scriptStart, double value,
                           const std::string& result) {
    if (engine.LastParseFailed()) return ParseFailureText(engine, script, scriptStart);
    std::string note;
    for (const std::string& warning : ScriptWarnings(engine, scriptStart, value, result)) {
        if (!note.empty()) note += '\n';
        note += warning;
    }
    return note;
}

// An empty note after a shown one clears the text and hides the control.
void MainDialog::ShowNote(const std::string& note) {
    if (note.empty() && m_note.empty()) return;     // the window as it is without a note
    m_note = note;
    m_port.SetWindowText(IDC_EXPRESSION_NOTE, note);
    m_port.ShowWindow(IDC_EXPRESSION_NOTE, !note.empty());
}

// Gives the user's script without the constants, even while the constants are on show; the field
// then holds them and the script is in m_expression.
SavedExpression MainDialog::CurrentExpression() {
    const bool constantsShown = m_checkConstants.GetCheck() != 0;
    return {constantsShown ? m_expression : m_editExpression.GetWindowText(), m_editResult.GetWindowText()};
}

// One field serves two texts. The check box already has its new state here, so the field still
// holds the text being left: it is saved with any edits before the other replaces it. The member
// behind the text on show may be out of date, which is why OnEvaluate and CurrentExpression read
// that one from the field.
void MainDialog::OnShowConstants() {
    std::string shown = m_editExpression.GetWindowText();
    if (m_checkConstants.GetCheck() != 0) {
        m_expression = shown;
        m_editExpression.SetWindowText(m_constants);
    } else {
        m_constants = shown;
        m_editExpression.SetWindowText(m_expression);
    }
}

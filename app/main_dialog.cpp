// The main dialog: start-up sequence, event table, the expression panel and shutdown.
#include "app/main_dialog.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "engine/engine.h"
#include "engine/number_format.h"
#include "engine/script_warnings.h"
#include "platform/event_table.h"
#include "resources/templates/window_tables.h"

namespace {

// Turns the window's events into work for the units panel, the calculator and the expression
// panel. OnControlsReady fills the controls first; after that OnNotify offers each event to the
// two panels and then to the table below, and OnCommand feeds shortcuts into the same route. The
// expression box shows either the user's script or the constants, as the check box says. The text
// not shown is held in m_expression or m_constants, while the shown one is current only in the
// box, so code that needs both has to look at the check box first.
constexpr const char* kDefaultScript = "a=2+2\r\nb=3\r\na*b";

// The dialog's own rows of the event table: the expression panel and the help button. The units
// panel and the calculator route their controls' events themselves, and are asked first.
constexpr EventRow<MainDialog> kDialogEvents[] = {
    OnEvent(Notify::Clicked, IDC_EVALUATE, &MainDialog::OnEvaluate),
    OnEvent(Notify::Clicked, IDC_SHOW_CONSTANTS, &MainDialog::OnShowConstants),
    OnEvent(Notify::Clicked, IDC_HELP, &MainDialog::OnHelpButton),
};

}  // namespace

void DialogEngineSink::Diagnostic(std::string_view text) { m_diagnostics << text << std::flush; }

void DialogEngineSink::StandardOutput(std::string_view text) { m_diagnostics << text << std::flush; }

// Members are built in the order the header declares them, so m_table must stay declared before
// m_units, which is given it.
MainDialog::MainDialog(DialogPort& port, Engine& engine, std::string helpFile)
    : m_port(port),
      m_engine(engine),
      m_table(engine),
      m_units(port, m_table),
      m_calc(port, engine),
      m_helpFile(std::move(helpFile)),
      m_iconId(IDR_MAINFRAME),
      m_shortcutsLoaded(!FindShortcutTable(IDR_ACCELERATOR).empty()),
      m_editResult(&port, IDC_RESULT),
      m_editExpression(&port, IDC_EXPRESSION),
      m_checkConstants(&port, IDC_SHOW_CONSTANTS) {}

MainDialog::~MainDialog() = default;

bool MainDialog::OnControlsReady() {
    if (m_port.HasSystemMenu()) {
        std::string about = m_port.ResourceText(IDS_ABOUTBOX);
        if (!about.empty()) {
            m_port.AppendSystemMenuSeparator();
            m_port.AppendSystemMenuItem(IDM_ABOUTBOX, about);
        }
    }
    m_port.SetIcon(m_iconId);

    // Goes through ApplyDigits, not SetDigits, so start-up writes no setting. A stored 7 is
    // refused and m_digits keeps its initial 6.
    ApplyDigits(m_port.ReadSetting("Preferences", "digits", 6));

    m_constants.clear();
    m_expression = m_startExpression ? m_startExpression->script : kDefaultScript;
    m_units.OnControlsReady(m_constants);

    m_editExpression.SetText(m_expression);
    // "12" is the default script's result written out, not evaluated here: a = 4, b = 3, a*b = 12.
    // It must change with kDefaultScript.
    m_editResult.SetText(m_startExpression ? m_startExpression->result : "12");

    m_calc.OnControlsReady();

    int left = m_port.ReadSetting("Preferences", "left", 0);
    int top = m_port.ReadSetting("Preferences", "top", 0);
    // Two zeros count as no stored position and leave the window where it is; 0 and 40 still move
    // it.
    if (left != 0 || top != 0) m_port.MoveTo(left, top);
    return true;
}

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
    // Any other command (a shortcut's) acts as a click on the control of that number.
    OnNotify(command, Notify::Clicked);
}

void MainDialog::OnSystemMenuCommand(int command) {
    switch (command) {
        case IDM_ABOUTBOX: m_port.RunAboutBox(); break;
        case IDM_DIGITS_6: SetDigits(6); break;
        case IDM_DIGITS_10: SetDigits(10); break;
        case IDM_DIGITS_15: SetDigits(15); break;
        default: break;
    }
}

// The one place that changes m_digits, so the dialog and both panels keep the same number.
bool MainDialog::ApplyDigits(int digits) {
    if (std::find(std::begin(kDigitsChoices), std::end(kDigitsChoices), digits) == std::end(kDigitsChoices)) return false;
    m_digits = digits;
    m_calc.SetDigits(digits);
    m_units.SetDigits(digits);
    return true;
}

void MainDialog::SetDigits(int digits) {
    // Only an accepted choice is stored.
    if (ApplyDigits(digits)) m_port.WriteSetting("Preferences", "digits", digits);
}

void MainDialog::OnHelpKey() { m_port.OpenHelp(m_helpFile); }

// Takes the same way out as the cancel command, so the position is stored here too.
void MainDialog::OnClose() { OnCommand(IDCANCEL); }

void MainDialog::OnDestroy() {
    // A repeated call does nothing, so the units panel is told once.
    if (m_destroyed) return;
    m_destroyed = true;
    m_units.OnDestroy();
}

// Returns 0 when no entry has this key with the same control state; the first match wins.
int MainDialog::ShortcutCommand(char key, bool control) {
    if (!m_shortcutsLoaded) return 0;
    for (const ShortcutEntry& a : FindShortcutTable(IDR_ACCELERATOR))
        if (a.key == key && a.control == control) return a.command;
    return 0;
}

void MainDialog::OnCancel() {
    // The position is read and stored before Finish ends the dialog.
    ScreenPoint pos = m_port.WindowPosition();
    m_port.WriteSetting("Preferences", "left", pos.x);
    m_port.WriteSetting("Preferences", "top", pos.y);
    m_port.Finish(IDCANCEL);
}

// --- expression panel ---

void MainDialog::OnEvaluate() {
    std::string shown = m_editExpression.Text();
    bool constantsShown = m_checkConstants.CheckState() != 0;
    // The constants always come first.
    std::string script = constantsShown ? shown + m_expression : m_constants + shown;
    // With nothing to evaluate, the earlier result and note stay.
    if (script.empty()) return;
    // The note reads the names the evaluation noted; the other tools' evaluations need none.
    const bool recorded = m_engine.RecordsNameNotes();
    m_engine.SetRecordNameNotes(true);
    double value = m_engine.EvalText(script);
    const std::string result = FormatG(value, m_digits);
    m_editResult.SetText(result);
    // The user's script starts after the constants, whichever of the two is shown.
    const size_t scriptStart = constantsShown ? shown.size() : m_constants.size();
    ShowNote(EvaluationNote(m_engine, script, scriptStart, value, result));
    // Put back only after EvaluationNote has read the engine's notes.
    m_engine.SetRecordNameNotes(recorded);
}

std::string EvaluationNote(const Engine& engine, const std::string& script, size_t scriptStart, double value,
                           const std::string& result) {
    // A failed parse gives only its own message; the warnings are not asked for.
    if (engine.LastParseFailed()) return ParseFailureText(engine, script, scriptStart);
    std::string note;
    for (const std::string& warning : ScriptWarnings(engine, scriptStart, value, result)) {
        // The break goes before each warning but the first, so the note has no empty last line.
        if (!note.empty()) note += '\n';
        note += warning;
    }
    return note;
}

void MainDialog::ShowNote(const std::string& note) {
    if (note.empty() && m_note.empty()) return;     // the window as it is without a note
    m_note = note;
    m_port.SetText(IDC_EXPRESSION_NOTE, note);
    m_port.Show(IDC_EXPRESSION_NOTE, !note.empty());
}

SavedExpression MainDialog::CurrentExpression() {
    const bool constantsShown = m_checkConstants.CheckState() != 0;
    // While the constants are shown, the script is the copy OnShowConstants set aside.
    return {constantsShown ? m_expression : m_editExpression.Text(), m_editResult.Text()};
}

void MainDialog::OnShowConstants() {
    std::string shown = m_editExpression.Text();
    // The check box already has its new state here: checked means the box still holds the script,
    // which must be kept before SetText replaces it. Unchecking does the reverse with the
    // constants.
    if (m_checkConstants.CheckState() != 0) {
        m_expression = shown;
        m_editExpression.SetText(m_constants);
    } else {
        m_constants = shown;
        m_editExpression.SetText(m_expression);
    }
}

// The main dialog: owns the category table, the units panel, the calculator and the texts of
// the expression panel, and routes every event of its window to the handler that owns it.
// It knows no toolkit: a host (Qt or in-memory) delivers the events and provides the controls.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "calculator/calculator.h"
#include "engine/engine.h"
#include "platform/controls.h"
#include "platform/port.h"
#include "app/expression_store.h"
#include "app/units_panel.h"
#include "units/category_table.h"

// The sink of the engine that a dialog uses: its message boxes are the dialog's own boxes; its
// diagnostics and standard-output text go to a stream (standard error in the program and in
// the command line tool, where standard output holds nothing but results).
class DialogEngineSink : public EngineSink {
public:
    DialogEngineSink(DialogPort& port, std::ostream& diagnostics) : m_port(port), m_diagnostics(diagnostics) {}
    void ShowPlainMessage(std::string_view text, std::string_view caption) override { m_port.ShowPlainMessage(text, caption); }
    void Diagnostic(std::string_view text) override;
    void StandardOutput(std::string_view text) override;

private:
    DialogPort& m_port;
    std::ostream& m_diagnostics;
};

// An engine with the sink above, for one dialog: what the program's entry points (and the tests
// that run the whole dialog) make before the dialog and hand to it.
class DialogEngine {
public:
    DialogEngine(DialogPort& port, std::ostream& diagnostics) : m_sink(port, diagnostics), m_engine(&m_sink) {}
    DialogEngine(const DialogEngine&) = delete;
    DialogEngine& operator=(const DialogEngine&) = delete;
    Engine& Get() { return m_engine; }

private:
    DialogEngineSink m_sink;
    Engine m_engine;
};

// What the expression panel says under the result after an evaluation of `script`, whose user part
// starts at byte scriptStart: where the parse failed, or the warnings of ScriptWarnings, a line
// each; empty when there is nothing to say.
std::string EvaluationNote(const Engine& engine, const std::string& script, size_t scriptStart, double value,
                           const std::string& result);

class MainDialog : public DialogEvents {
public:
    // engine: the one the whole dialog evaluates with (the expression panel, the category table
    // and through it the units panel and the calculator); it outlives the dialog.
    // helpFile: the path OpenHelp is given (the application object works it out).
    MainDialog(DialogPort& port, Engine& engine, std::string helpFile = {});
    ~MainDialog() override;

    // The category object of the current list selection; null while the table has none.
    Category* GetCurrentCategory() { return m_table.CurrentRow(); }

    // --- DialogEvents: the toolkit side ---
    bool OnControlsReady() override;
    void OnNotify(int control, Notify code) override;
    void OnCommand(int command) override;
    void OnSystemMenuCommand(int command) override;
    void OnHelpKey() override;
    void OnClose() override;
    void OnDestroy() override;
    int ShortcutCommand(char key, bool control) override;

    // --- the dialog's own handlers; the panels' are theirs ---
    void OnEvaluate();
    void OnShowConstants();
    void OnHelpButton() { OnHelpKey(); }
    void OnCancel();

    // Significant digits of every number the window shows or hands on as text in Decimal: the
    // units panel's, the expression result's and the calculator's. One of kDigitsChoices; the
    // stored choice ("Preferences", "digits") from start-up, 6 when none is stored.
    static constexpr int kDigitsChoices[] = {6, 10, 15};
    int Digits() const { return m_digits; }
    // Takes one of kDigitsChoices (any other number is ignored) and stores it with the settings.
    void SetDigits(int digits);

    // Read access for the command line tool and tests.
    CategoryTable& Categories() { return m_table; }
    UnitsPanel& Units() { return m_units; }
    KeypadCalculator& Calculator() { return m_calc; }
    const std::string& Constants() const { return m_constants; }
    const std::string& Expression() const { return m_expression; }
    const std::string& Note() const { return m_note; }     // the note shown under the result

    // The script and result the expression panel starts with, in place of the default script and
    // its result; given before the window is created.
    void SetStartExpression(std::optional<SavedExpression> saved) { m_startExpression = std::move(saved); }
    // The user's script (also while the constants are shown) and the result shown.
    SavedExpression CurrentExpression();

private:
    // Hands digits to the panels when it is one of kDigitsChoices; false otherwise.
    bool ApplyDigits(int digits);
    // Shows the note under the result, or hides it when note is empty.
    void ShowNote(const std::string& note);

    DialogPort& m_port;
    Engine& m_engine;
    CategoryTable m_table;
    UnitsPanel m_units;
    KeypadCalculator m_calc;
    std::string m_expression;
    std::string m_constants;
    std::string m_helpFile;
    std::string m_note;
    std::optional<SavedExpression> m_startExpression;
    int m_iconId = 0;            // icon resource 128
    bool m_shortcutsLoaded = false;  // shortcut table 131
    bool m_destroyed = false;
    int m_digits = 6;

    EditControl m_editResult;       // IDC_RESULT
    EditControl m_editExpression;   // IDC_EXPRESSION
    ButtonControl m_checkConstants; // IDC_SHOW_CONSTANTS
};

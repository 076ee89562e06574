// Control wrappers: a control number bound to a port, with the operations each kind offers.
// They own nothing; copying one copies the binding.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/port.h"

// Read limit of the buffer form the program reads a combo box field into: 255 bytes.
inline constexpr int kComboTextLimit = 254;

class BoundControl {
public:
    BoundControl() = default;
    BoundControl(DialogPort* port, int id) : m_port(port), m_id(id) {}
    void Bind(DialogPort* port, int id) { m_port = port; m_id = id; }

    int Id() const { return m_id; }
    DialogPort* Port() const { return m_port; }

    void SetText(std::string_view text) { m_port->SetText(m_id, text); }
    std::string Text() const { return m_port->Text(m_id); }
    void Show(bool show) { m_port->Show(m_id, show); }
    void Enable(bool enable) { m_port->Enable(m_id, enable); }
    bool IsVisible() const { return m_port->IsVisible(m_id); }
    bool IsEnabled() const { return m_port->IsEnabled(m_id); }
    void SetFocus() { m_port->SetFocus(m_id); }

protected:
    DialogPort* m_port = nullptr;
    int m_id = 0;
};

class EditControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int TextLength() const { return m_port->TextLength(m_id); }
    std::string TextRange(int start, int end) const { return m_port->TextRange(m_id, start, end); }
    TextChange LastTextChange() const { return m_port->LastTextChange(m_id); }
    void SelectText(int start, int end) { m_port->SelectText(m_id, start, end); }
    void GetSelection(int& start, int& end) const { m_port->GetSelection(m_id, start, end); }
    void ReplaceSelection(std::string_view text) { m_port->ReplaceSelection(m_id, text); }
    void Clear() { m_port->ReplaceSelection(m_id, {}); }  // deletes the selection, if any
    void ScrollToCaret() { m_port->ScrollToCaret(m_id); }
};

// An edit that the program writes as well as the user. The host tells of every write with a
// text-changed notification, synchronously, inside the write; the edit's one-shot change guard,
// set just before a write of the program's own, lets the handler of that notification tell it
// from the user's typing and leave it alone. The guard belongs to the edit, and the panel that
// owns the edit is the only one to set and clear it.
class GuardedEdit : public EditControl {
public:
    using EditControl::EditControl;
    GuardedEdit(const GuardedEdit&) = delete;
    GuardedEdit& operator=(const GuardedEdit&) = delete;

    // A write the text-changed handler is to leave alone.
    void GuardedSetText(std::string_view text) {
        m_changeGuard = true;
        SetText(text);
    }
    // True, clearing the guard, when the notification being handled is of a guarded write.
    bool TestAndClearChangeGuard() { return std::exchange(m_changeGuard, false); }
    // Test and tooling access: whether a guard is left set.
    bool ChangeGuardSet() const { return m_changeGuard; }

private:
    bool m_changeGuard = false;
};

class ComboBoxControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    void ClearLines() { m_port->ClearLines(m_id); }
    int AddLine(std::string_view text) { return m_port->AddLine(m_id, text); }
    int InsertLine(int index, std::string_view text) { return m_port->InsertLine(m_id, index, text); }
    int DeleteLine(int index) { return m_port->DeleteLine(m_id, index); }
    int LineCount() const { return m_port->LineCount(m_id); }
    std::string LineText(int index) const { return m_port->LineText(m_id, index); }
    int SelectLine(int index) { return m_port->SelectLine(m_id, index); }
    int SelectedLine() const { return m_port->SelectedLine(m_id); }
    // Selection inside the edit field; start == end is the caret.
    void SelectFieldText(int start, int end) { m_port->SelectText(m_id, start, end); }
    void GetFieldSelection(int& start, int& end) const { m_port->GetSelection(m_id, start, end); }
    // The field's text in the buffer form: at most kComboTextLimit characters.
    std::string LimitedFieldText() const {
        std::string text = Text();
        if (text.size() > static_cast<std::string::size_type>(kComboTextLimit)) text.resize(kComboTextLimit);
        return text;
    }
};

class ListBoxControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    void ClearLines() { m_port->ClearLines(m_id); }
    int AddLine(std::string_view text) { return m_port->AddLine(m_id, text); }
    int LineCount() const { return m_port->LineCount(m_id); }
    std::string LineText(int index) const { return m_port->LineText(m_id, index); }
    int SelectLine(int index) { return m_port->SelectLine(m_id, index); }
    int SelectedLine() const { return m_port->SelectedLine(m_id); }
};

class ButtonControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int CheckState() const { return m_port->CheckState(m_id); }
    void SetCheckState(int state) { m_port->SetCheckState(m_id, state); }
};

// The radio group that starts at firstId: the index of the checked radio (-1 when none), and
// the opposite direction, which checks one radio and clears the others.
int GetRadioGroupValue(DialogPort& port, int firstId, int count);
void SetRadioGroupValue(DialogPort& port, int firstId, int count, int value);

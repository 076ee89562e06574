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

    int GetDlgCtrlID() const { return m_id; }
    DialogPort* Port() const { return m_port; }

    void SetWindowText(std::string_view text) { m_port->SetWindowText(m_id, text); }
    std::string GetWindowText() const { return m_port->GetWindowText(m_id); }
    void ShowWindow(bool show) { m_port->ShowWindow(m_id, show); }
    void EnableWindow(bool enable) { m_port->EnableWindow(m_id, enable); }
    bool IsWindowVisible() const { return m_port->IsWindowVisible(m_id); }
    bool IsWindowEnabled() const { return m_port->IsWindowEnabled(m_id); }
    void SetFocus() { m_port->SetFocus(m_id); }

protected:
    DialogPort* m_port = nullptr;
    int m_id = 0;
};

class EditControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int GetWindowTextLength() const { return m_port->GetWindowTextLength(m_id); }
    std::string GetTextRange(int start, int end) const { return m_port->GetTextRange(m_id, start, end); }
    TextChange GetLastTextChange() const { return m_port->GetLastTextChange(m_id); }
    void SetSel(int start, int end) { m_port->SetSel(m_id, start, end); }
    void GetSel(int& start, int& end) const { m_port->GetSel(m_id, start, end); }
    void ReplaceSel(std::string_view text) { m_port->ReplaceSel(m_id, text); }
    void Clear() { m_port->ReplaceSel(m_id, {}); }    // deletes the selection, if any
    void ScrollCaret() { m_port->ScrollCaret(m_id); }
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
    void GuardedSetWindowText(std::string_view text) {
        m_changeGuard = true;
        SetWindowText(text);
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
    void ResetContent() { m_port->ResetContent(m_id); }
    int AddString(std::string_view text) { return m_port->AddString(m_id, text); }
    int InsertString(int index, std::string_view text) { return m_port->InsertString(m_id, index, text); }
    int DeleteString(int index) { return m_port->DeleteString(m_id, index); }
    int GetCount() const { return m_port->GetCount(m_id); }
    std::string GetLBText(int index) const { return m_port->GetItemText(m_id, index); }
    int SetCurSel(int index) { return m_port->SetCurSel(m_id, index); }
    int GetCurSel() const { return m_port->GetCurSel(m_id); }
    // Selection inside the edit field; start == end is the caret.
    void SetEditSel(int start, int end) { m_port->SetSel(m_id, start, end); }
    void GetEditSel(int& start, int& end) const { m_port->GetSel(m_id, start, end); }
    // The field's text in the buffer form: at most kComboTextLimit characters.
    std::string GetWindowTextBuffer() const {
        std::string text = GetWindowText();
        if (text.size() > static_cast<std::string::size_type>(kComboTextLimit)) text.resize(kComboTextLimit);
        return text;
    }
};

class ListBoxControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    void ResetContent() { m_port->ResetContent(m_id); }
    int AddString(std::string_view text) { return m_port->AddString(m_id, text); }
    int GetCount() const { return m_port->GetCount(m_id); }
    std::string GetText(int index) const { return m_port->GetItemText(m_id, index); }
    int SetCurSel(int index) { return m_port->SetCurSel(m_id, index); }
    int GetCurSel() const { return m_port->GetCurSel(m_id); }
};

class ButtonControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int GetCheck() const { return m_port->GetCheck(m_id); }
    void SetCheck(int state) { m_port->SetCheck(m_id, state); }
};

// The radio group that starts at firstId: the index of the checked radio (-1 when none), and
// the opposite direction, which checks one radio and clears the others.
int GetRadioGroupValue(DialogPort& port, int firstId, int count);
void SetRadioGroupValue(DialogPort& port, int firstId, int count, int value);

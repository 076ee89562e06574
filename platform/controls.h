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
    BoundControl(DialogPort* port, int id) : m_pPort(port), m_nID(id) {}
    void Bind(DialogPort* port, int id) { m_pPort = port; m_nID = id; }

    int GetDlgCtrlID() const { return m_nID; }
    DialogPort* Port() const { return m_pPort; }

    void SetWindowText(std::string_view text) { m_pPort->SetWindowText(m_nID, text); }
    std::string GetWindowText() const { return m_pPort->GetWindowText(m_nID); }
    void ShowWindow(bool show) { m_pPort->ShowWindow(m_nID, show); }
    void EnableWindow(bool enable) { m_pPort->EnableWindow(m_nID, enable); }
    bool IsWindowVisible() const { return m_pPort->IsWindowVisible(m_nID); }
    bool IsWindowEnabled() const { return m_pPort->IsWindowEnabled(m_nID); }
    void SetFocus() { m_pPort->SetFocus(m_nID); }

protected:
    DialogPort* m_pPort = nullptr;
    int m_nID = 0;
};

class EditControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int GetWindowTextLength() const { return m_pPort->GetWindowTextLength(m_nID); }
    std::string GetTextRange(int start, int end) const { return m_pPort->GetTextRange(m_nID, start, end); }
    TextChange GetLastTextChange() const { return m_pPort->GetLastTextChange(m_nID); }
    void SetSel(int start, int end) { m_pPort->SetSel(m_nID, start, end); }
    void GetSel(int& start, int& end) const { m_pPort->GetSel(m_nID, start, end); }
    void ReplaceSel(std::string_view text) { m_pPort->ReplaceSel(m_nID, text); }
    void Clear() { m_pPort->ReplaceSel(m_nID, {}); }  // deletes the selection, if any
    void ScrollCaret() { m_pPort->ScrollCaret(m_nID); }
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
        m_bChangeGuard = true;
        SetWindowText(text);
    }
    // True, clearing the guard, when the notification being handled is of a guarded write.
    bool TestAndClearChangeGuard() { return std::exchange(m_bChangeGuard, false); }
    // Test and tooling access: whether a guard is left set.
    bool ChangeGuardSet() const { return m_bChangeGuard; }

private:
    bool m_bChangeGuard = false;
};

class ComboBoxControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    void ResetContent() { m_pPort->ResetContent(m_nID); }
    int AddString(std::string_view text) { return m_pPort->AddString(m_nID, text); }
    int InsertString(int index, std::string_view text) { return m_pPort->InsertString(m_nID, index, text); }
    int DeleteString(int index) { return m_pPort->DeleteString(m_nID, index); }
    int GetCount() const { return m_pPort->GetCount(m_nID); }
    std::string GetLBText(int index) const { return m_pPort->GetItemText(m_nID, index); }
    int SetCurSel(int index) { return m_pPort->SetCurSel(m_nID, index); }
    int GetCurSel() const { return m_pPort->GetCurSel(m_nID); }
    // Selection inside the edit field; start == end is the caret.
    void SetEditSel(int start, int end) { m_pPort->SetSel(m_nID, start, end); }
    void GetEditSel(int& start, int& end) const { m_pPort->GetSel(m_nID, start, end); }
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
    void ResetContent() { m_pPort->ResetContent(m_nID); }
    int AddString(std::string_view text) { return m_pPort->AddString(m_nID, text); }
    int GetCount() const { return m_pPort->GetCount(m_nID); }
    std::string GetText(int index) const { return m_pPort->GetItemText(m_nID, index); }
    int SetCurSel(int index) { return m_pPort->SetCurSel(m_nID, index); }
    int GetCurSel() const { return m_pPort->GetCurSel(m_nID); }
};

class ButtonControl : public BoundControl {
public:
    using BoundControl::BoundControl;
    int GetCheck() const { return m_pPort->GetCheck(m_nID); }
    void SetCheck(int state) { m_pPort->SetCheck(m_nID, state); }
};

// The radio group that starts at firstId: the index of the checked radio (-1 when none), and
// the opposite direction, which checks one radio and clears the others.
int GetRadioGroupValue(DialogPort& port, int firstId, int count);
void SetRadioGroupValue(DialogPort& port, int firstId, int count, int value);

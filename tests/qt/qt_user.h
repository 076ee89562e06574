// The user's side of the Qt window for tests: typing, picking, clicking and keys as real Qt
// input events aimed at what is on screen, so hidden, covered or disabled controls behave as they
// do for a person.
#pragma once

#include <QPoint>
#include <QString>

#include <string_view>

#include "app/qt/qt_host.h"
#include "platform/memory_host.h"  // Key

class QWidget;

class QtUser {
public:
    explicit QtUser(QtHost& host) : m_host(host) {}

    // Shows the window and waits until it is exposed and active.
    void Show();
    // The control's widget when a click at `local` (its centre by default) would reach it.
    QWidget* Reachable(int id) const;
    // Types at the caret; "\n" (or "\r\n") is the Enter key.
    void Type(int id, std::string_view text);
    // Pastes text from the clipboard over the selection (Ctrl+V).
    void Paste(int id, std::string_view text);
    void Pick(int id, int index);
    void Click(int id);
    void PressKey(Key key, int focus = 0);
    void PressChar(char key, bool control, int focus = 0);
    void RightClickBackground();
    int Focus() const;  // control number of the focused control, 0 for none

private:
    QWidget* FocusControl(int id);  // focuses the control (0: the focused one); nullptr if it cannot be
    QWidget* KeyTarget(QWidget* control) const;
    QPoint ClickPoint(QWidget* w) const;  // in w's coordinates

    QtHost& m_host;
};

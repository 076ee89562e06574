// The widgets of a dialog template's controls, one builder per control kind. A built control
// reports only what the user does to it, through its listener: its Qt signals that program
// writes raise are left unconnected.
#pragma once

#include <QRect>

#include "platform/port.h"
#include "resources/templates/window_tables.h"

class QButtonGroup;
class QWidget;

// Where the built controls report.
class ControlListener {
public:
    // The user typed into, picked in or clicked control `id`.
    virtual void Deliver(int id, Notify code) = 0;
    // The text of multi-line edit `id` changed: `removed` characters at `position` gave way to
    // `added` ones, in Qt's positions (`known` false: the edit could not tell). It arrives before
    // the edit's own TextChanged.
    virtual void OnContentsChange(int id, int position, int removed, int added, bool known) = 0;

protected:
    ~ControlListener() = default;
};

struct BuiltControl {
    QWidget* widget = nullptr;
    QButtonGroup* group = nullptr;  // a radio button's group
};

class ControlBuilder {
public:
    // Controls go on `dialog` and report to `listener`, which must outlive them.
    ControlBuilder(QWidget* dialog, ControlListener& listener) : m_dialog(dialog), m_listener(listener) {}

    // The control of template line `t` at `rect` (pixels): placed, named by its number, its
    // selection drawn quietly, its label fitted, hidden when the template says so. Lines come in
    // template order: a radio button joins the radio buttons right before it unless it has kGroup.
    BuiltControl Build(const ControlTemplate& t, QRect rect);

private:
    // The user's `signal` of `sender` reaches the listener as `code` of control `id`.
    template <typename Sender, typename Signal>
    void Report(Sender* sender, Signal signal, int id, Notify code);

    QWidget* BuildEdit(const ControlTemplate& t);
    QWidget* BuildMultiLineEdit(const ControlTemplate& t);
    QWidget* BuildRadioButton(const ControlTemplate& t);
    QWidget* BuildListBox(const ControlTemplate& t);
    QWidget* BuildComboBox(const ControlTemplate& t, QRect& rect);
    QWidget* BuildCheckBox(const ControlTemplate& t);
    QWidget* BuildPushButton(const ControlTemplate& t);
    QWidget* BuildGroupBox(const ControlTemplate& t);
    QWidget* BuildIcon(QSize size);
    QWidget* BuildStatic(const ControlTemplate& t);

    QWidget* m_dialog;
    ControlListener& m_listener;
    QButtonGroup* m_radios = nullptr;   // the group that the next radio button joins, if any
};

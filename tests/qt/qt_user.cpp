// Input events for tests; see qt_user.h.
#include "tests/qt/qt_user.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "app/qt/qt_text.h"

// Exposure is awaited before activation, because QApplication::focusWidget() is null until the
// window is active, and KeyTarget() and Focus() look there first. The results of both waits are
// dropped, so a timeout does not stop the test here.
void QtUser::Show() {
    m_host.show();
    (void)QTest::qWaitForWindowExposed(&m_host);
    m_host.activateWindow();
    (void)QTest::qWaitForWindowActive(&m_host);
}

// Reachable() and Click() both take the point from here, so the spot that is tested is the spot
// that is clicked.
QPoint QtUser::ClickPoint(QWidget* w) const {
    // A radio button or check box reacts on its indicator and label, not on its whole rectangle.
    if (auto* check = qobject_cast<QAbstractButton*>(w); check != nullptr && check->isCheckable()) {
        QStyleOptionButton option;
        option.initFrom(check);
        bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
        QRect r = check->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                                 &option, check);
        return r.center();
    }
    return w->rect().center();
}

// Asks the window which child lies at the click point and accepts the control itself or something
// inside it, such as a list's viewport. A covering widget, or a point outside the window, gives
// null. A disabled control still counts as reachable, so callers test isEnabled() themselves.
QWidget* QtUser::Reachable(int id) const {
    QWidget* w = m_host.Control(id);
    if (w == nullptr || !w->isVisible()) return nullptr;
    QWidget* hit = m_host.childAt(w->mapTo(&m_host, ClickPoint(w)));
    if (hit != w && !w->isAncestorOf(hit)) return nullptr;
    return w;
}

QWidget* QtUser::FocusControl(int id) {
    if (id == 0) id = Focus();
    QWidget* w = Reachable(id);
    if (w == nullptr || !w->isEnabled()) return nullptr;
    w->setFocus(Qt::OtherFocusReason);  // keeps the caret where the program put it
    return w;
}

// Returns the focus widget when it is the control or lies inside it, otherwise the control. Type()
// asks again for each character, since handling one key may move the focus.
QWidget* QtUser::KeyTarget(QWidget* control) const {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == control || control->isAncestorOf(focus)) ? focus : control;
}

// Climbs from the focused widget to the nearest parent that is a numbered control, so focus in an
// inner part counts for the whole. The lookup must lead back to the same widget, so a number in
// another widget's name is not mistaken for a control.
int QtUser::Focus() const {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr) w = m_host.focusWidget();
    for (; w != nullptr && w != &m_host; w = w->parentWidget()) {
        bool ok = false;
        int id = w->objectName().toInt(&ok);
        if (ok && m_host.Control(id) == w) return id;
    }
    return 0;
}

void QtUser::Type(int id, std::string_view text) {
    QWidget* w = FocusControl(id);
    if (w == nullptr) return;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // In "\r\n" only the "\n" sends Return, so the pair is one key press; a lone "\r" is one
        // too.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\r' || c == '\n') {
            QTest::keyClick(KeyTarget(w), Qt::Key_Return);
        } else {
            QTest::keyClick(KeyTarget(w), c);
        }
        // A key can end the dialog, and the rest of the text must not go to it afterwards.
        if (m_host.Ended()) return;
    }
}

void QtUser::Paste(int id, std::string_view text) {
    QWidget* w = FocusControl(id);
    if (w == nullptr) return;
    const bool multiLine = qobject_cast<QPlainTextEdit*>(w) != nullptr;
    QGuiApplication::clipboard()->setText(ToQtText(text, multiLine));
    QTest::keyClick(KeyTarget(w), Qt::Key_V, Qt::ControlModifier);
}

void QtUser::Pick(int id, int index) {
    QWidget* w = Reachable(id);
    if (w == nullptr || !w->isEnabled()) return;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= combo->count()) return;
        combo->setFocus(Qt::MouseFocusReason);
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        (void)QTest::qWaitForWindowExposed(view->window());
        // The row counts within the combo's own column and root. Scrolling comes before the click
        // because visualRect() gives a usable point only for a row in view.
        QModelIndex item = view->model()->index(index, combo->modelColumn(), view->rootIndex());
        view->scrollTo(item);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        // A popup left open would take the input meant for the window.
        if (view->window()->isVisible()) combo->hidePopup();
        return;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        QListWidgetItem* item = list->item(index);
        if (item == nullptr) return;
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
}

void QtUser::Click(int id) {
    QWidget* w = Reachable(id);
    if (w == nullptr || !w->isEnabled()) return;
    QTest::mouseClick(w, Qt::LeftButton, {}, ClickPoint(w));
}

void QtUser::PressKey(Key key, int focus) {
    QWidget* w = FocusControl(focus);
    if (w == nullptr) return;
    QWidget* target = KeyTarget(w);
    switch (key) {
        case Key::Enter: QTest::keyClick(target, Qt::Key_Return); break;
        case Key::Escape: QTest::keyClick(target, Qt::Key_Escape); break;
        case Key::F1: QTest::keyClick(target, Qt::Key_F1); break;
        case Key::Tab: QTest::keyClick(target, Qt::Key_Tab); break;
        case Key::Home: QTest::keyClick(target, Qt::Key_Home); break;
        case Key::Left: QTest::keyClick(target, Qt::Key_Left); break;
        case Key::Backspace: QTest::keyClick(target, Qt::Key_Backspace); break;
        case Key::ContextMenu: {
            // The platform turns the menu key into this event for the focused widget.
            QPoint at = target->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
            break;
        }
    }
}

void QtUser::PressChar(char key, bool control, int focus) {
    QWidget* w = FocusControl(focus);
    if (w == nullptr) return;
    QTest::keyClick(KeyTarget(w), key, control ? Qt::ControlModifier : Qt::NoModifier);
}

// The multiplication comes first because 116 / 447 is 0 in integers: a window 894 wide gives x =
// 232. The event goes to the child at that point, or to the window when there is none, with the
// position in that widget's coordinates.
void QtUser::RightClickBackground() {
    // Between the panels, where only the window itself is.
    QPoint at(m_host.width() * 116 / 447, m_host.height() / 2);
    QWidget* target = m_host.childAt(at);
    if (target == nullptr) target = &m_host;
    QPoint local = target->mapFrom(&m_host, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
}

// The main window's context menu entries and its find key; see main_window_extras.h.
#include "app/qt/find_and_digits_menu.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>

#include "app/qt/qt_host.h"
#include "app/qt/unit_find_box.h"
#include "app/main_dialog.h"
#include "resources/controls/control_ids.h"
#include "resources/translation/translate.h"

namespace {

// The "Digits shown" items, in menu order.
struct DigitsItem {
    int digits;
    int command;
};
constexpr DigitsItem kDigitsItems[] = {{6, IDM_DIGITS_6}, {10, IDM_DIGITS_10}, {15, IDM_DIGITS_15}};

}  // namespace

FindAndDigitsMenu::FindAndDigitsMenu(QtHost& host, MainDialog& dialog) : m_host(host), m_dialog(dialog) {
    m_host.SetExtras(this);
}

// Clears the host's pointer to this object, so the host must still be alive when this is
// destroyed.
FindAndDigitsMenu::~FindAndDigitsMenu() { m_host.SetExtras(nullptr); }

void FindAndDigitsMenu::AddMenuItems(QMenu& menu) {
    QAction* find = menu.addAction(QString::fromUtf8(Tr("&Find a unit...\tCtrl+F")));
    // With the menu as context object, the connection ends when the menu is destroyed, and the
    // captured `this` goes with it.
    QObject::connect(find, &QAction::triggered, &menu, [this] { OpenFindBox(); });
    QMenu* digits = menu.addMenu(QString::fromUtf8(Tr("&Digits shown")));
    auto* group = new QActionGroup(digits);
    for (const DigitsItem& item : kDigitsItems) {
        QAction* action = digits->addAction(QString::number(item.digits));
        action->setCheckable(true);
        // The mark is set from the dialog's value as the menu is filled: 10 checks the second
        // item, and a value outside the table checks none.
        action->setChecked(m_dialog.Digits() == item.digits);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &menu, [this, command = item.command] { m_dialog.OnSystemMenuCommand(command); });
    }
}

bool FindAndDigitsMenu::TakeKey(const QKeyEvent& key) {
    // The keypad flag is masked out, then the rest must equal Ctrl exactly, so Ctrl+Shift+F
    // returns false and opens nothing.
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (key.key() != Qt::Key_F || mods != Qt::ControlModifier) return false;
    OpenFindBox();
    return true;
}

void FindAndDigitsMenu::OpenFindBox() {
    // Later calls reuse the same box, so the categories and units are handed over only once.
    if (m_findBox == nullptr) m_findBox = new UnitFindBox(m_host, m_dialog.Categories(), m_dialog.Units());
    m_findBox->Open();
}

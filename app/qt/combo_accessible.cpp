// The unit combo boxes as a screen reader sees them: their own name, the field's text as the
// value, the list and the field as children, and opening the list as the action.
#include "app/qt/combo_accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Describes a combo box to assistive technology through Qt's accessibility factories. Once the
// factory is installed, Qt offers it class names and objects, and a ComboWidget gets this
// interface. It adds no state of its own: queries read the live combo box, so they follow its
// present text and field.
class ComboAccessible : public QAccessibleWidget {
public:
    explicit ComboAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Combo()->lineEdit() != nullptr ? Combo()->lineEdit()->text() : Combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    // The list is child 0 and the field, if there is one, child 1; child() and indexOfChild() must
    // keep this numbering.
    int childCount() const override { return Combo()->lineEdit() != nullptr ? 2 : 1; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(Combo()->view());
        if (index == 1 && Combo()->lineEdit() != nullptr) return QAccessible::queryAccessibleInterface(Combo()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        if (child->object() == Combo()->view()) return 0;
        if (Combo()->lineEdit() != nullptr && child->object() == Combo()->lineEdit()) return 1;
        return -1;
    }
    QStringList actionNames() const override {
        return {showMenuAction(), pressAction()};
    }
    void doAction(const QString& action) override {
        // The call is virtual, so a ComboWidget also fits its list's width here.
        if (action == showMenuAction() || action == pressAction()) Combo()->showPopup();
    }
};

QAccessibleInterface* ComboAccessibleFactory(const QString& key, QObject* object) {
    // Qt passes names from the object's meta-object chain, so this match relies on Q_OBJECT in
    // ComboWidget.
    if (key == QLatin1String("ComboWidget") && object != nullptr && object->isWidgetType())
        return new ComboAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallComboAccessible() {
    // The static's initialiser runs once, which keeps the factory from being registered twice.
    static const bool installed = [] {
        QAccessible::installFactory(ComboAccessibleFactory);
        return true;
    }();
    (void)installed;
}

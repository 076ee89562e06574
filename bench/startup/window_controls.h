// The fair baseline's description of a window: every control as it was at the window's first
// paint (its kind, place, state, text and list lines), one control a line, so that the dialog
// probe can show plain Qt widgets that paint exactly what the window painted.
//
//   title <title>
//   focus <row of the control with the focus, counted from 0>
//   <kind> <x> <y> <w> <h> <hidden> <enabled> <flag> <current> <point size or 0> <text> <line>...
//
// Texts are percent-encoded, so that every field is one word. <flag> is read-only for a field,
// checked for a radio button or check box, an always-shown vertical scroll bar for a list or a
// multi-line field.
#pragma once

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <charconv>
#include <string_view>
#include <vector>

namespace window_controls {

// Blanks, line breaks and "%" itself become %XX, so a text can never split its row: "a b" is
// written as a%20b. An empty text gives an empty word, which Build still counts as a field.
inline QByteArray Word(const QString& s) { return s.toUtf8().toPercentEncoding(); }
// The inner QByteArray only borrows the view's bytes, so the buffer behind the word must live
// through the call. The returned string owns its characters.
inline QString Text(std::string_view word) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(QByteArray::fromRawData(word.data(), static_cast<qsizetype>(word.size()))));
}
template <typename T>
T Number(std::string_view word) {
    // from_chars leaves the value untouched when it can't read a number, so the zero set here is
    // the result for an empty, malformed or out-of-range word.
    T value{};
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

// Walks the direct children only, in the order of children(); that order gives the row numbers.
// Each control's class picks its kind and fills the shared locals, which are then written as one
// row.
inline QByteArray Describe(const QWidget& window) {
    QByteArray out = "title " + Word(window.windowTitle()) + '\n';
    int row = 0;
    for (QObject* child : window.children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Objects that aren't widgets, and children that are windows of their own, get no row and
        // use up no row number.
        if (w == nullptr || w->isWindow()) continue;
        QByteArray kind;
        QString text;
        QStringList lines;
        bool flag = false;
        // Stays -1 for kinds without a selection, and is also what a combo or list reports when
        // nothing is selected.
        int current = -1;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            kind = "combo";
            // The text of an editable combo may match none of its items, so it is read from the
            // line edit, which is null when the combo isn't editable.
            text = combo->lineEdit() != nullptr ? combo->lineEdit()->text() : combo->currentText();
            for (int i = 0; i < combo->count(); ++i) lines << combo->itemText(i);
            current = combo->currentIndex();
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            kind = "list";
            for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
            current = list->currentRow();
            flag = list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            kind = "text";
            text = edit->toPlainText();
            flag = edit->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            kind = "field";
            text = field->text();
            flag = field->isReadOnly();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            kind = "radio";
            text = radio->text();
            flag = radio->isChecked();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            kind = "check";
            text = check->text();
            flag = check->isChecked();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            kind = "button";
            text = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            kind = "group";
            text = group->title();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            kind = "label";
            text = label->text();
        } else {
            // Leaves before the row is counted, so row numbers run only over the rows written.
            continue;
        }
        const QRect r = w->geometry();
        // Only a font set on the control itself is recorded. With 0, Build leaves the control its
        // inherited font.
        const qreal points = w->testAttribute(Qt::WA_SetFont) ? w->font().pointSizeF() : 0;
        // Build reads these fields by index, from kind at 0 to text at 10, with list lines from 11
        // on. A plain button might read: button 10 20 75 23 0 1 0 -1 0 OK.
        out += kind + ' ' + QByteArray::number(r.x()) + ' ' + QByteArray::number(r.y()) + ' ' +
               QByteArray::number(r.width()) + ' ' + QByteArray::number(r.height()) + ' ' +
               QByteArray::number(w->isHidden() ? 1 : 0) + ' ' + QByteArray::number(w->isEnabled() ? 1 : 0) + ' ' +
               QByteArray::number(flag ? 1 : 0) + ' ' + QByteArray::number(current) + ' ' +
               QByteArray::number(points) + ' ' + Word(text);
        for (const QString& line : lines) out += ' ' + Word(line);
        out += '\n';
        // The focus may sit in an inner widget, such as a combo's line edit, so the control that
        // contains it counts as focused.
        if (QWidget* focus = window.focusWidget(); focus != nullptr && (focus == w || w->isAncestorOf(focus)))
            out += "focus " + QByteArray::number(row) + '\n';
        ++row;
    }
    return out;
}

// Plain Qt widgets for the described controls, children of `dialog`, in the described order.
// The reading itself stays cheap (no copies but the texts), as it is counted with the baseline.
inline void Build(QDialog& dialog, const QByteArray& description) {
    QList<QWidget*> built;
    int focus = -1;
    // Reused for every row. Its views point into the description, which must stay unchanged until
    // Build returns.
    std::vector<std::string_view> f;
    const std::string_view all(description.constData(), static_cast<size_t>(description.size()));
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        const std::string_view row = all.substr(start, end - start);
        start = end + 1;
        f.clear();
        // The <= keeps an empty last word. For "title " the second pass starts at 6, the row's
        // size, and adds an empty field, giving two; with < a control without text would have 10
        // fields and be dropped below.
        for (size_t at = 0; at <= row.size();) {
            size_t space = row.find(' ', at);
            if (space == std::string_view::npos) space = row.size();
            f.push_back(row.substr(at, space - at));
            at = space + 1;
        }
        if (f.size() == 2 && f[0] == "title") dialog.setWindowTitle(Text(f[1]));
        if (f.size() == 2 && f[0] == "focus") focus = Number<int>(f[1]);
        if (f.size() < 11) continue;
        const std::string_view kind = f[0];
        const bool flag = f[7] == "1";
        const int current = Number<int>(f[8]);
        const QString text = Text(f[10]);
        QWidget* w = nullptr;
        if (kind == "combo") {
            auto* combo = new QComboBox(&dialog);
            combo->setEditable(true);
            for (size_t i = 11; i < f.size(); ++i) combo->addItem(Text(f[i]));
            // Selecting an item also overwrites the line edit, so the recorded text has to be set
            // afterwards. An index of -1 undoes the selection that adding the first item made.
            combo->setCurrentIndex(current);
            combo->lineEdit()->setText(text);
            w = combo;
        } else if (kind == "list") {
            auto* list = new QListWidget(&dialog);
            for (size_t i = 11; i < f.size(); ++i) list->addItem(Text(f[i]));
            list->setCurrentRow(current);
            if (flag) list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            w = list;
        } else if (kind == "text") {
            auto* edit = new QPlainTextEdit(text, &dialog);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setVerticalScrollBarPolicy(flag ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
            w = edit;
        } else if (kind == "field") {
            auto* field = new QLineEdit(text, &dialog);
            field->setReadOnly(flag);
            w = field;
        } else if (kind == "radio") {
            auto* radio = new QRadioButton(text, &dialog);
            // Radio buttons with the same parent are exclusive by default, so checking one would
            // uncheck another. Switched off, each keeps its recorded state.
            radio->setAutoExclusive(false);
            radio->setChecked(flag);
            w = radio;
        } else if (kind == "check") {
            auto* check = new QCheckBox(text, &dialog);
            check->setChecked(flag);
            w = check;
        } else if (kind == "button") {
            auto* button = new QPushButton(text, &dialog);
            // Push buttons in a QDialog are auto-default unless told otherwise, and one could then
            // be painted as the default button.
            button->setAutoDefault(false);
            w = button;
        } else if (kind == "group") {
            w = new QGroupBox(text, &dialog);
        } else if (kind == "label") {
            w = new QLabel(text, &dialog);
        } else {
            // Describe's nine kinds are all handled above, so for its output the index in built
            // equals the row number.
            continue;
        }
        w->setGeometry(Number<int>(f[1]), Number<int>(f[2]), Number<int>(f[3]), Number<int>(f[4]));
        if (const double points = Number<double>(f[9]); points > 0) {
            QFont font = w->font();
            font.setPointSizeF(points);
            w->setFont(font);
        }
        if (f[5] == "1") w->hide();
        if (f[6] == "0") w->setEnabled(false);
        // Puts the box beneath its siblings, so it can't cover controls created before it.
        if (kind == "group") w->lower();
        built.append(w);
    }
    // Without a focus row the index is still -1, and the range check also drops a row number
    // beyond the controls built.
    if (focus >= 0 && focus < built.size()) built[focus]->setFocus(Qt::OtherFocusReason);
}

// A file that can't be opened looks the same as an empty one; Build makes no controls from either.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces existing content. A failed open, or a write that takes fewer bytes than given, returns
// false.
inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace window_controls

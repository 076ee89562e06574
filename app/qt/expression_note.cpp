// The room the expression note takes from the panel (see expression_note.h).
#include "app/qt/expression_note.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <algorithm>

#include "app/qt/qt_host.h"

namespace {

// The note shows at most this many lines; the accessible description holds all of it.
constexpr int kMostNoteLines = 4;

const char* const kTemplateRect = "scalvaneTemplateRect";

// Where a control stands at its template's place, remembered the first time it is moved.
QRect TemplateRect(QWidget* w) {
    const QVariant kept = w->property(kTemplateRect);
    if (kept.isValid()) return kept.toRect();
    w->setProperty(kTemplateRect, w->geometry());
    return w->geometry();
}

}  // namespace

void SetExpressionNoteText(QLabel& note, const QString& text) {
    note.setProperty(kExpressionNoteText, text);
    note.setText(text);
}

void ArrangeExpressionNote(QtHost& host) {
    auto* note = qobject_cast<QLabel*>(host.Control(IDC_EXPRESSION_NOTE));
    QWidget* result = host.Control(IDC_RESULT);
    QWidget* resultGroup = host.Control(IDC_GROUP_RESULT);
    QWidget* check = host.Control(IDC_SHOW_CONSTANTS);
    QWidget* expressionGroup = host.Control(IDC_GROUP_EXPRESSION);
    QWidget* expression = host.Control(IDC_EXPRESSION);
    if (!note || !result || !resultGroup || !check || !expressionGroup || !expression) return;
    const QRect resultRect = TemplateRect(result);
    const QRect groupRect = TemplateRect(resultGroup);
    const QRect checkRect = TemplateRect(check);
    const QRect expressionGroupRect = TemplateRect(expressionGroup);
    const QRect expressionRect = TemplateRect(expression);
    TemplateRect(note);

    // The whole note, which the label may show cut short.
    const QString text = note->property(kExpressionNoteText).toString();
    const bool shown = !note->isHidden() && !text.isEmpty();
    int room = 0;
    if (shown) {
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->setToolTip(text);
        const int lineHeight = QFontMetrics(note->font()).lineSpacing();
        const int gap = std::max(2, lineHeight / 4);
        const int width = groupRect.right() - resultRect.left() - gap;
        const int most = kMostNoteLines * lineHeight;
        // Words go from the end until the rest fits, with an ellipsis for what is left out.
        QString shownText = text;
        note->setText(shownText);
        while (note->heightForWidth(width) > most && shownText.size() > 1) {
            const qsizetype cut = shownText.lastIndexOf(QLatin1Char(' '), shownText.size() - 2);
            shownText = (cut > 0 ? shownText.left(cut) : shownText.left(shownText.size() - 2)) + QChar(0x2026);
            note->setText(shownText);
        }
        const int height = std::min(note->heightForWidth(width), most);
        note->setGeometry(resultRect.left(), resultRect.bottom() + 1 + gap, width, height);
        room = height + gap;
    }
    resultGroup->setGeometry(groupRect.adjusted(0, 0, 0, room));
    check->setGeometry(checkRect.translated(0, room));
    expressionGroup->setGeometry(expressionGroupRect.adjusted(0, room, 0, 0));
    expression->setGeometry(expressionRect.adjusted(0, room, 0, 0));

    note->setAccessibleDescription(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent described(note, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
        if (shown) {
            // Qt has no announcement of its own here; an alert is what a screen reader reads out.
            QAccessibleEvent alert(note, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    }
}

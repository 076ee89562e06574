// The About box. OK is its default button, so Enter closes it as OK and Escape as Cancel.
#include "app/qt/about_box.h"

#include <QLabel>
#include <QPushButton>

#include "app/qt/app_icon.h"
#include "app/qt/dialog_units.h"
#include "resources/templates/window_tables.h"

// Builds a fixed-size dialog from its template, turning template units into pixels by the dialog's
// own font. Each control line becomes one child widget, which Qt deletes with the dialog: an icon,
// a button that accepts the dialog, or, for other kinds, a text label.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_ABOUTBOX);
    setObjectName(QString::number(IDD_ABOUTBOX));
    setWindowTitle(QString::fromUtf8(dialog->caption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    DialogUnits du(font());
    setFixedSize(du.Size(dialog->cx, dialog->cy));
    for (const ControlTemplate& t : dialog->controls) {
        QWidget* w = nullptr;
        QString label = QString::fromUtf8(t.label);
        QRect rect = du.Rect(t.x, t.y, t.cx, t.cy);
        switch (t.kind) {
            case ControlKind::Icon: {
                auto* icon = new QLabel(this);
                // The shorter side is used, so the square icon fits a rectangle that is not
                // square.
                int side = std::min(rect.width(), rect.height());
                icon->setPixmap(AppIcon().pixmap(side, side));
                icon->setAccessibleName(QStringLiteral("Scalvane icon"));
                w = icon;
                break;
            }
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: {
                auto* button = new QPushButton(label, this);
                // Qt makes push buttons in a dialog auto-default, which would let a focused one
                // take over Enter; the template alone decides here.
                button->setAutoDefault(false);
                button->setDefault(t.kind == ControlKind::DefPushButton);
                connect(button, &QPushButton::clicked, this, &QDialog::accept);
                w = button;
                break;
            }
            default: {
                auto* text = new QLabel(label, this);
                // Without this, Qt could take a label that looks like markup for rich text.
                text->setTextFormat(Qt::PlainText);
                text->setAccessibleName(label);
                w = text;
                break;
            }
        }
        w->setGeometry(rect);
        // Lines numbered IDC_STATIC get no object name; the others can be found by their number.
        if (t.id != IDC_STATIC) w->setObjectName(QString::number(t.id));
    }
    setWindowIcon(AppIcon());
}

// The yardstick: a Qt program that shows one empty dialog, given the main window's size
// (width height, as the Scalvane probe reports it), and nothing else. With "label" as a third
// argument the dialog holds one line of text, so it pays the font set-up any window with text pays.
// With "controls" it holds plain Qt widgets for every control of the main window's template, at
// their places, each with one line of text: the fair baseline for a window of that many controls.
#include <QApplication>
#include <QDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>

#include <cstdlib>

#include "bench/startup/probe_clock.h"
#include "resources/resources.h"

namespace {

// One plain widget per template control, with the template's label or one line of text.
void AddTemplateControls(QDialog& dialog) {
    const DialogTemplate* t = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    if (t == nullptr) return;
    QFontMetrics metrics(dialog.font());
    // Dialog units: a quarter of the average character width, an eighth of the line height.
    const int cw = metrics.averageCharWidth(), ch = metrics.height();
    const QString line = QStringLiteral("1.609344");
    for (const ControlTemplate& c : t->controls) {
        QString label = QString::fromUtf8(c.label);
        if (label.isEmpty()) label = line;
        QWidget* w = nullptr;
        switch (c.kind) {
            case ControlKind::Edit:
                if ((c.style & kMultiLine) != 0) w = new QPlainTextEdit(line, &dialog);
                else w = new QLineEdit(line, &dialog);
                break;
            case ControlKind::RadioButton: w = new QRadioButton(label, &dialog); break;
            case ControlKind::ListBox: {
                auto* list = new QListWidget(&dialog);
                list->addItem(line);
                w = list;
                break;
            }
            case ControlKind::ComboBox: {
                auto* combo = new QComboBox(&dialog);
                combo->setEditable(true);
                combo->addItem(line);
                w = combo;
                break;
            }
            case ControlKind::CheckBox: w = new QCheckBox(label, &dialog); break;
            case ControlKind::PushButton:
            case ControlKind::DefPushButton: w = new QPushButton(label, &dialog); break;
            case ControlKind::GroupBox: w = new QGroupBox(label, &dialog); break;
            case ControlKind::Icon:
            case ControlKind::Static: w = new QLabel(label, &dialog); break;
        }
        w->setGeometry(c.x * cw / 4, c.y * ch / 8, c.cx * cw / 4, std::min(c.cy * ch / 8, 3 * ch));
        if ((c.style & kHidden) != 0) w->hide();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    int width = argc > 2 ? std::atoi(argv[1]) : 780;
    int height = argc > 2 ? std::atoi(argv[2]) : 290;
    QApplication app(argc, argv);
    CFirstPaint watch([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                      [](QWidget* w) { static_cast<QDialog*>(w)->done(0); });
    app.installEventFilter(&watch);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Empty"));
    dialog.setFixedSize(width, height);
    if (argc > 3 && std::strcmp(argv[3], "label") == 0) new QLabel(QStringLiteral("Units Scalvane and Calculator"), &dialog);
    if (argc > 3 && std::strcmp(argv[3], "controls") == 0) AddTemplateControls(dialog);
    dialog.exec();
    ReportPeakMemory();
    return 0;
}

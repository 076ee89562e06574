// The window as a person sees it on a desktop: legible read-only fields in light and dark
// palettes, unit fields that show the start of a name, lists wide enough for their lines, one
// visible selection at a time, labels that fit their keys, a screen reader's view of every
// control, the engine's boxes over the window, and the help window that belongs to it.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <cmath>
#include <map>
#include <set>

#include "app/qt/help_viewer.h"
#include "resources/templates/window_tables.h"
#include "tests/qt/window_fixture.h"

namespace {

const char kApp[] = "scalvane-desktop-test";

double Luminance(QRgb c) {
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text contrast of a grabbed field: its most common colour is the background, the colour
// farthest from it the core of the glyphs.
double TextContrast(const QImage& image) {
    std::map<QRgb, int> counts;
    QRect inner = image.rect().adjusted(3, 3, -3, -3);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    QRgb background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 1;
    for (const auto& [colour, n] : counts) best = std::max(best, Contrast(colour, background));
    return best;
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(36, 36, 36), base(24, 24, 24), text(232, 232, 232);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            dark.setColor(group, role, group == QPalette::Disabled ? QColor(90, 90, 90) : text);
    }
    return dark;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    DesktopWindowTest() { ClearSettings(kApp); }
    ~DesktopWindowTest() override {
        QApplication::setPalette(QPalette());
        QApplication::setFont(QFont());
    }
};

struct PaletteCase {
    const char* tag;
    bool dark;
};
const PaletteCase kPalettes[] = {{"light", false}, {"dark", true}};

// The memory field is written by the calculator and only read by the user.
TEST_F(DesktopWindowTest, TheMemoryFieldIsLegibleReadOnlyAndCopyable) {
    for (const PaletteCase& c : kPalettes) {
        SCOPED_TRACE(c.tag);
        QApplication::setPalette(c.dark ? DarkPalette() : QApplication::style()->standardPalette());
        ScalvaneWindow w({}, kApp);
        for (int id : {IDC_KEY_7, IDC_KEY_8, IDC_KEY_9, IDC_KEY_MEMORY_STORE}) w.user.Click(id);  // 7 8 9 MS
        ASSERT_EQ(w.Text(IDC_MEMORY), "789");
        QTest::qWait(10);
        EXPECT_GE(TextContrast(w.host.Control(IDC_MEMORY)->grab().toImage()), 4.5);
        EXPECT_FALSE(w.host.IsEnabled(IDC_MEMORY));

        // Out of the tab order: Tab from the display walks every control without landing on it.
        w.host.SetFocus(IDC_DISPLAY);
        for (int i = 0; i < 80; ++i) {
            w.user.PressKey(Key::Tab);
            EXPECT_NE(w.user.Focus(), IDC_MEMORY);
        }
        // Typing changes nothing; selecting and copying works.
        w.user.Type(IDC_MEMORY, "5");
        EXPECT_EQ(w.Text(IDC_MEMORY), "789");
        auto* field = qobject_cast<QLineEdit*>(w.host.Control(IDC_MEMORY));
        ASSERT_NE(field, nullptr);
        QTest::mouseDClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
        EXPECT_EQ(field->selectedText(), QStringLiteral("789"));
        field->copy();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("789"));
    }
}

// "u0 (Permeability of Vacuum)" is wider than the field and than the field's width of list.
TEST_F(DesktopWindowTest, ALongNameShowsItsStartAndTheListShowsItWhole) {
    ScalvaneWindow w({}, kApp);
    w.user.Pick(IDC_FROM_UNIT, 1);  // Universal
    int u0 = -1;
    for (int i = 0; i < w.host.LineCount(IDC_TO_UNIT); ++i)
        if (w.host.LineText(IDC_TO_UNIT, i).rfind("u0 ", 0) == 0) u0 = i;
    ASSERT_GE(u0, 0);
    w.user.Pick(IDC_TO_UNIT, u0);
    auto* combo = qobject_cast<QComboBox*>(w.host.Control(IDC_TO_UNIT));
    ASSERT_NE(combo, nullptr);
    QLineEdit* field = combo->lineEdit();
    ASSERT_GT(field->fontMetrics().horizontalAdvance(field->text()), field->width());
    // The character at the field's left edge is the first one, while focused and after. A line
    // edit scrolls its text when it paints, so it paints first.
    QPoint left(field->contentsRect().left() + 4, field->height() / 2);
    (void)field->grab();
    EXPECT_EQ(field->cursorPositionAt(left), 0);
    EXPECT_EQ(field->selectedText(), field->text());  // typing still replaces the whole name
    w.host.SetFocus(IDC_DISPLAY);
    (void)field->grab();
    EXPECT_EQ(field->cursorPositionAt(left), 0);

    for (int id : {IDC_FROM_UNIT, IDC_TO_UNIT}) {
        SCOPED_TRACE(id);
        auto* box = qobject_cast<QComboBox*>(w.host.Control(id));
        box->showPopup();
        QFontMetrics metrics(box->view()->font());
        // The item draws its text inside a margin on either side.
        int margins = 2 * (box->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, box->view()) + 1);
        for (int i = 0; i < box->count(); ++i) {
            QRect row = box->view()->visualRect(box->model()->index(i, 0));
            EXPECT_GE(row.width(), metrics.horizontalAdvance(box->itemText(i)) + margins) << box->itemText(i).toStdString();
        }
        box->hidePopup();
    }
}

int HighlightPixels(QWidget* field) {
    QImage image = field->grab().toImage();
    QColor highlight = field->palette().color(QPalette::Active, QPalette::Highlight);
    QColor standard = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            n += c == standard || c == highlight ? (c != field->palette().color(QPalette::Base) ? 1 : 0) : 0;
        }
    return n;
}

TEST_F(DesktopWindowTest, OnlyTheFocusedFieldShowsItsSelection) {
    ScalvaneWindow w({}, kApp);
    QWidget* from = qobject_cast<QComboBox*>(w.host.Control(IDC_FROM_UNIT))->lineEdit();
    QWidget* to = qobject_cast<QComboBox*>(w.host.Control(IDC_TO_UNIT))->lineEdit();
    // A new category fills both unit fields, each selected whole, while the list keeps the focus.
    w.user.Pick(IDC_CATEGORY_LIST, 1);
    EXPECT_EQ(w.user.Focus(), IDC_CATEGORY_LIST);
    int s = 0, e = 0;
    w.host.GetSelection(IDC_FROM_UNIT, s, e);
    EXPECT_EQ(e - s, static_cast<int>(w.Text(IDC_FROM_UNIT).size()));  // selected, as the panel made it
    EXPECT_EQ(HighlightPixels(from), 0);
    EXPECT_EQ(HighlightPixels(to), 0);
    w.user.Pick(IDC_TO_UNIT, 3);  // km, picked: the focus is there now
    EXPECT_EQ(w.user.Focus(), IDC_TO_UNIT);
    EXPECT_EQ(HighlightPixels(from), 0);
    EXPECT_GT(HighlightPixels(to), 0);
    w.host.SetFocus(IDC_DISPLAY);
    EXPECT_EQ(HighlightPixels(from), 0);
    EXPECT_EQ(HighlightPixels(to), 0);
}

struct FontCase {
    const char* tag;
    int pointSize;  // 0: the desktop's
};
const FontCase kFonts[] = {{"default_font", 0}, {"large_font", 16}};

TEST_F(DesktopWindowTest, EveryLabelFitsItsKeyInEveryModeAndFont) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.tag);
        if (c.pointSize > 0) {
            QFont big = QApplication::font();
            big.setPointSize(c.pointSize);
            QApplication::setFont(big);
        }
        ScalvaneWindow w({}, kApp);
        for (int radio : {IDC_MODE_SIGNED_HEX, IDC_MODE_DECIMAL}) {  // the integer labels, then the decimal ones again
            w.user.Click(radio);
            for (QPushButton* key : w.host.findChildren<QPushButton*>()) {
                if (!key->isVisible()) continue;
                QStyleOptionButton option;
                option.initFrom(key);
                QRect room = key->style()->subElementRect(QStyle::SE_PushButtonContents, &option, key);
                int text = key->fontMetrics().horizontalAdvance(key->text());
                EXPECT_LE(text + 4, room.width()) << key->text().toStdString() << " in " << room.width() << " px";
            }
        }
    }
}

QAccessible::Role RoleOf(ControlKind kind) {
    switch (kind) {
        case ControlKind::Edit: return QAccessible::EditableText;
        case ControlKind::RadioButton: return QAccessible::RadioButton;
        case ControlKind::ListBox: return QAccessible::List;
        case ControlKind::ComboBox: return QAccessible::ComboBox;
        case ControlKind::CheckBox: return QAccessible::CheckBox;
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: return QAccessible::Button;
        case ControlKind::GroupBox: return QAccessible::Grouping;
        default: return QAccessible::NoRole;
    }
}

void Walk(QAccessibleInterface* node, std::vector<QAccessibleInterface*>& out) {
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i)) Walk(child, out);
}

struct SpokenCase {
    int id;
    int radio;  // the mode in which it is heard
    const char* name;
};
const SpokenCase kSpoken[] = {
    {IDC_KEY_MEMORY_STORE, IDC_MODE_DECIMAL, "memory store"}, {IDC_KEY_MEMORY_RECALL, IDC_MODE_DECIMAL, "memory recall"}, {IDC_KEY_MEMORY_CLEAR, IDC_MODE_DECIMAL, "memory clear"},
    {IDC_KEY_MEMORY_ADD, IDC_MODE_DECIMAL, "memory add"},   {IDC_KEY_MEMORY_SUBTRACT, IDC_MODE_DECIMAL, "memory subtract"}, {IDC_KEY_CHANGE_SIGN, IDC_MODE_DECIMAL, "change sign"},
    {IDC_KEY_CLEAR_ENTRY, IDC_MODE_DECIMAL, "clear entry"},  {IDC_KEY_TIMES, IDC_MODE_DECIMAL, "multiply"},      {IDC_KEY_SQRT, IDC_MODE_DECIMAL, "square root"},
    {IDC_KEY_SGN, IDC_MODE_DECIMAL, "sign"},         {IDC_KEY_CLEAR, IDC_MODE_DECIMAL, "clear"},         {IDC_KEY_HEX_C, IDC_MODE_SIGNED_HEX, "hex digit C"},
    {IDC_KEY_COS, IDC_MODE_SIGNED_HEX, "hex digit E"},  {IDC_KEY_EXPONENT, IDC_MODE_SIGNED_HEX, "exponent"},      {IDC_KEY_SGN, IDC_MODE_SIGNED_HEX, "shift left"},
};

// As a screen reader walks the window: every control has a name and the role of its kind, the
// unit boxes are named by what they are, and no two keys sound alike in any mode.
TEST_F(DesktopWindowTest, AScreenReaderHearsEveryControlByName) {
    ScalvaneWindow w({}, kApp);
    // The names are given once a screen reader turns accessibility on, here in a mode that has
    // relabelled the keys.
    w.user.Click(IDC_MODE_SIGNED_HEX);
    EXPECT_TRUE(w.host.Control(IDC_KEY_HEX_C)->accessibleName().isEmpty());
    QAccessible::setActive(true);
    EXPECT_EQ(w.host.Control(IDC_KEY_HEX_C)->accessibleName(), QStringLiteral("hex digit C"));
    EXPECT_EQ(w.host.Control(IDC_KEY_CLEAR)->accessibleName(), QStringLiteral("clear"));
    const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    for (int radio : {IDC_MODE_DECIMAL, IDC_MODE_SIGNED_HEX, IDC_MODE_UNSIGNED_HEX, IDC_MODE_BINARY}) {
        SCOPED_TRACE(radio);
        w.user.Click(radio);
        std::vector<QAccessibleInterface*> tree;
        Walk(QAccessible::queryAccessibleInterface(&w.host), tree);
        std::map<QObject*, QAccessibleInterface*> byObject;
        for (QAccessibleInterface* node : tree) byObject[node->object()] = node;
        std::map<QString, int> keyNames;
        int controls = 0;
        for (const ControlTemplate& t : dialog->controls) {
            if (t.id == IDC_STATIC) continue;
            QWidget* widget = w.host.Control(t.id);
            if (!widget->isVisible()) continue;
            ++controls;
            QAccessibleInterface* node = byObject[widget];
            ASSERT_NE(node, nullptr) << t.id << " is not in the tree";
            EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << t.id;
            EXPECT_EQ(node->role(), RoleOf(t.kind)) << t.id;
            if (t.kind == ControlKind::PushButton) {
                int seen = ++keyNames[node->text(QAccessible::Name)];
                EXPECT_EQ(seen, 1) << t.id << " sounds like another key: " << node->text(QAccessible::Name).toStdString();
            }
            // The fields and lists a control holds inside (those of a combo box) are named too.
            std::vector<QAccessibleInterface*> inner;
            Walk(node, inner);
            for (QAccessibleInterface* part : inner)
                if (part != node && (part->role() == QAccessible::EditableText || part->role() == QAccessible::List)) {
                    EXPECT_FALSE(part->text(QAccessible::Name).isEmpty()) << t.id << " holds a part without a name";
                }
        }
        EXPECT_GT(controls, 50);
    }
    w.user.Click(IDC_MODE_DECIMAL);
    for (int id : {IDC_FROM_UNIT, IDC_TO_UNIT}) {
        QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(w.host.Control(id));
        EXPECT_EQ(combo->text(QAccessible::Name), id == IDC_FROM_UNIT ? QStringLiteral("From unit") : QStringLiteral("To unit"));
        EXPECT_EQ(combo->text(QAccessible::Value).toStdString(), w.Text(id));
    }
    for (const SpokenCase& c : kSpoken) {
        w.user.Click(c.radio);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(w.host.Control(c.id))->text(QAccessible::Name).toStdString(), c.name)
            << c.id << " in mode " << c.radio;
    }
}

// The real presenter: the engine's box is modal, owned by the main window and in front of it.
TEST_F(DesktopWindowTest, TheEnginesBoxAppearsOverTheMainWindow) {
    QtHost host(nullptr, QString::fromLatin1(kApp));
    DialogEngine engine(host, std::cerr);
    MainDialog dialog(host, engine.Get(), {});
    host.SetBeepPresenter([](BeepKind) {});
    host.SetEvents(&dialog);
    host.Create();
    QtUser user(host);
    user.Show();
    user.PressChar('a', true, IDC_EXPRESSION);
    user.Type(IDC_EXPRESSION, "y = (1");
    struct Seen {
        bool box = false, owned = false, modal = false, over = false;
        QString text;
    } seen;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        (void)QTest::qWaitForWindowExposed(box);
        seen = {true, box->parentWidget() == &host, box->windowModality() == Qt::ApplicationModal,
                host.frameGeometry().contains(box->frameGeometry().center()), box->text()};
        box->accept();
    });
    user.Click(IDC_EVALUATE);
    EXPECT_TRUE(seen.box);
    EXPECT_TRUE(seen.owned);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.over);
    EXPECT_EQ(seen.text, QStringLiteral(" parse tree build failed "));
    host.Destroy();
}

TEST_F(DesktopWindowTest, TheHelpWindowBelongsToTheMainWindowFitsAndClosesOnEscape) {
    ScalvaneWindow w(qEnvironmentVariable("SCALVANE_TEST_HELP_FILE").toStdString(), kApp);
    w.user.PressKey(Key::F1, IDC_DISPLAY);
    HelpWindow* help = w.host.HelpViewer();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->parentWidget(), &w.host);
    ASSERT_NE(help->windowHandle(), nullptr);
    EXPECT_EQ(help->windowHandle()->transientParent(), w.host.windowHandle());
    EXPECT_TRUE(help->screen()->availableGeometry().contains(help->frameGeometry()));

    // Whole titles in the contents pane.
    QTreeWidget* tree = help->Contents();
    QFontMetrics metrics(tree->font());
    int items = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it, ++items) {
        QRect rect = tree->visualItemRect(*it);
        EXPECT_GE(rect.width(), metrics.horizontalAdvance((*it)->text(0))) << (*it)->text(0).toStdString();
        EXPECT_LE(rect.right(), tree->viewport()->width()) << (*it)->text(0).toStdString();
    }
    EXPECT_GT(items, 6);

    QTest::keyClick(help->focusWidget() != nullptr ? help->focusWidget() : help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(w.host.isVisible());  // the main window stays
    EXPECT_FALSE(w.host.Ended());
}

}  // namespace

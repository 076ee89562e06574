// The window in other languages, on the Qt host. Under the pseudo-language every text of the
// templates, of the calculator's mode switch, of the message boxes, of the context menu, of the
// find box and of the help window, and every accessible name, must come wrapped in "[!" and "!]";
// under German, French and Spanish the texts are translated, Qt's own buttons too, and
// every translated label fits its control at the dialog's font.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/qt/about_box.h"
#include "app/qt/help_viewer.h"
#include "app/qt/find_and_digits_menu.h"
#include "app/qt/unit_find_box.h"
#include "app/qt/start.h"
#include "resources/templates/window_tables.h"
#include "resources/translation/translate.h"
#include "tests/qt/window_fixture.h"

namespace {

// Key labels that are names or symbols: the same in every language.
const std::set<QString> kSymbolLabels = {
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", ".", "=", "+", "-", "X", "/",
    "CE", "+/-", "MS", "MR", "MC", "M+", "M-", "arc", "sin", "cos", "tan", "ln", "log10", "exp", "sqrt", "sgn",
    "abs", "and", "or", "xor", "not", "<<", ">>"};

void SpeakLanguage(const char* language, const char* localeFolder) {
    ::setenv("LANGUAGE", language, 1);
    StartTranslation(localeFolder, TextEncoding::Utf8);
}

struct ShownText {
    QWidget* widget;
    QString text;
};

// The texts a person sees on the window or box: its title and every label, button and frame.
std::vector<ShownText> ShownTexts(QWidget* window) {
    std::vector<ShownText> texts{{window, window->windowTitle()}};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.push_back({w, button->text()});
        if (auto* frame = qobject_cast<QGroupBox*>(w)) texts.push_back({w, frame->title()});
        if (auto* label = qobject_cast<QLabel*>(w)) texts.push_back({w, label->text()});
    }
    return texts;
}

bool Wrapped(QString text) {
    text = text.trimmed();
    return text.startsWith(QLatin1String("[!")) && text.endsWith(QLatin1String("!]"));
}

// Texts that are neither empty, nor a symbol, nor wrapped.
std::vector<std::string> Bare(const std::vector<ShownText>& texts) {
    std::vector<std::string> bare;
    for (const ShownText& t : texts)
        if (!t.text.isEmpty() && !kSymbolLabels.count(t.text) && !Wrapped(t.text)) bare.push_back(t.text.toStdString());
    return bare;
}

// The accessible names and descriptions of window and its children.
std::vector<ShownText> AccessibleTexts(QWidget* window) {
    std::vector<ShownText> texts;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        texts.push_back({w, w->accessibleName()});
        texts.push_back({w, w->accessibleDescription()});
    }
    return texts;
}

// The texts of a menu's entries and of its submenus' entries; the "Digits shown" counts are
// numbers, the same in every language.
void MenuTexts(const QMenu& menu, std::vector<ShownText>& texts) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) continue;
        bool number = false;
        action->text().toInt(&number);
        if (!number) texts.push_back({nullptr, action->text()});
        if (action->menu() != nullptr) MenuTexts(*action->menu(), texts);
    }
}

class PseudoLanguageWindow : public ::testing::Test {
protected:
    void SetUp() override { SpeakLanguage("qps", SCALVANE_PSEUDO_LOCALE_DIR); }
    void TearDown() override { SpeakLanguage("", SCALVANE_BUILD_LOCALE_DIR); }
};

TEST_F(PseudoLanguageWindow, EveryTextOfTheWindowIsWrapped) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    for (int mode = IDC_MODE_LAST; mode >= IDC_MODE_FIRST; --mode) {
        w.user.Click(mode);
        EXPECT_EQ(Bare(ShownTexts(&w.host)), std::vector<std::string>{}) << "in mode " << mode - IDC_MODE_FIRST;
    }
    EXPECT_TRUE(Wrapped(QString::fromStdString(LoadResourceString(IDS_ABOUTBOX))));
}

// The unit panel's names: every category of the list and every heading, constant and unit its
// boxes show, in each category.
TEST_F(PseudoLanguageWindow, EveryNameOfTheUnitPanelIsWrapped) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    auto* list = qobject_cast<QListWidget*>(w.host.Control(IDC_CATEGORY_LIST));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 10);
    std::vector<ShownText> names;
    for (int row = 0; row < list->count(); ++row) {
        names.push_back({list, list->item(row)->text()});
        w.user.Pick(IDC_CATEGORY_LIST, row);
        for (int id : {IDC_FROM_UNIT, IDC_TO_UNIT}) {
            auto* box = qobject_cast<QComboBox*>(w.host.Control(id));
            ASSERT_NE(box, nullptr);
            for (int i = 0; i < box->count(); ++i) names.push_back({box, box->itemText(i)});
        }
    }
    EXPECT_EQ(Bare(names), std::vector<std::string>{});
    EXPECT_GT(names.size(), 70u);  // ten categories, their units and the first heading's constants
}

TEST_F(PseudoLanguageWindow, EveryTextOfTheAboutBoxIsWrapped) {
    AboutBox about;
    const std::vector<ShownText> texts = ShownTexts(&about);
    EXPECT_EQ(Bare(texts), std::vector<std::string>{});
    EXPECT_GE(texts.size(), 3u);  // title, version line, OK
}

TEST_F(PseudoLanguageWindow, EveryMessageBoxIsWrapped) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    w.Retype(IDC_EXPRESSION, "2*");
    w.user.Click(IDC_EVALUATE);  // the engine's box
    w.Retype(IDC_EXPRESSION, "foo(1)");
    w.user.Click(IDC_EVALUATE);  // a box with a filled-in name
    w.Retype(IDC_DISPLAY, "99999999999");
    w.user.Click(IDC_MODE_SIGNED_HEX);  // the calculator's overflow
    w.user.Click(IDC_KEY_CLEAR);
    for (int key : {IDC_KEY_7, IDC_KEY_DIVIDE, IDC_KEY_0, IDC_KEY_EQUALS}) w.user.Click(key);  // division by zero
    ASSERT_GE(w.messages.size(), 4u);
    for (const QtHost::Message& m : w.messages) {
        EXPECT_TRUE(Wrapped(QString::fromStdString(m.text))) << m.text;
    }
}

TEST_F(PseudoLanguageWindow, TheContextMenuTheFindBoxAndTheAccessibleNamesAreWrapped) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    FindAndDigitsMenu extras(w.host, w.dialog);
    QAccessible::setActive(true);  // the window names its controls for an assistive tool
    std::unique_ptr<QMenu> menu(w.host.CreateWindowMenu(&w.host));
    ASSERT_NE(menu, nullptr);
    std::vector<ShownText> entries;
    MenuTexts(*menu, entries);
    EXPECT_EQ(Bare(entries), std::vector<std::string>{});
    EXPECT_GE(entries.size(), 3u);  // find, digits shown, About

    w.user.PressChar('f', true, IDC_DISPLAY);
    UnitFindBox* box = extras.FindBox();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box->TextField(), QStringLiteral("mile to km"));
    ASSERT_GT(box->RowCount(), 0);
    std::vector<ShownText> texts = AccessibleTexts(&w.host);
    texts.push_back({box, box->accessibleName()});
    texts.push_back({box, box->TextField()->placeholderText()});
    texts.push_back({box, box->RowText(0)});  // the conversion line: "mile to km — Distance"
    EXPECT_EQ(Bare(texts), std::vector<std::string>{});
    int named = 0;
    for (const ShownText& t : texts) named += Wrapped(t.text) ? 1 : 0;
    EXPECT_GT(named, 60);  // the keys, the fields and the boxes
}

TEST_F(PseudoLanguageWindow, EveryTextOfTheHelpWindowIsWrapped) {
    for (const QString& path : {QStringLiteral("/nonexistent/Scalvane.chm"), QString()}) {
        HelpWindow viewer(nullptr);
        EXPECT_FALSE(viewer.Open(path));
        std::vector<ShownText> texts = AccessibleTexts(&viewer);
        texts.push_back({&viewer, viewer.windowTitle()});
        texts.push_back({&viewer, viewer.Message()});
        for (QWidget* child : viewer.findChildren<QWidget*>()) texts.push_back({child, child->toolTip()});
        EXPECT_EQ(Bare(texts), std::vector<std::string>{}) << path.toStdString();
        EXPECT_TRUE(viewer.Message().contains(path.isEmpty() ? QStringLiteral("[!(none)!]") : path))
            << viewer.Message().toStdString();
    }
    // The search: its field and list, and what it says when no page holds the words.
    HelpWindow viewer(nullptr);
    ASSERT_TRUE(viewer.Open(qEnvironmentVariable("SCALVANE_TEST_HELP_FILE")));
    viewer.Search()->setText(QStringLiteral("xyzzy"));
    ASSERT_EQ(viewer.Found()->count(), 1);
    std::vector<ShownText> texts{{viewer.Search(), viewer.Search()->placeholderText()},
                                 {viewer.Search(), viewer.Search()->accessibleName()},
                                 {viewer.Found(), viewer.Found()->accessibleName()},
                                 {viewer.Found(), viewer.Found()->item(0)->text()}};
    EXPECT_EQ(Bare(texts), std::vector<std::string>{});
}

struct Language {
    const char* name;
    const char* parseFailure;  // the engine's box for "2*"
    const char* divisionByZero;
    const char* cancel;  // Qt's own Cancel button
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

class TranslatedWindow : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { SpeakLanguage(GetParam().name, SCALVANE_BUILD_LOCALE_DIR); }
    void TearDown() override { SpeakLanguage("", SCALVANE_BUILD_LOCALE_DIR); }
};

TEST_P(TranslatedWindow, MessageBoxesAndQtButtonsAreTranslated) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    w.Retype(IDC_EXPRESSION, "2*");
    w.user.Click(IDC_EVALUATE);
    w.user.Click(IDC_MODE_SIGNED_HEX);
    for (int key : {IDC_KEY_7, IDC_KEY_DIVIDE, IDC_KEY_0, IDC_KEY_EQUALS}) w.user.Click(key);
    ASSERT_EQ(w.messages.size(), 2u);
    EXPECT_EQ(w.messages[0].text, GetParam().parseFailure);
    EXPECT_EQ(w.messages[1].text, GetParam().divisionByZero);

    QTranslator qtTexts;
    ASSERT_TRUE(LoadQtTranslation(qtTexts));
    QApplication::installTranslator(&qtTexts);
    QMessageBox box(QMessageBox::Warning, "Scalvane", "text", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&').toStdString(), GetParam().cancel);
    QApplication::removeTranslator(&qtTexts);
}

// A push button's label may take a smaller font (FitLabel), but not so small that it is hard to
// read; a radio button, check box or frame shows its text at the dialog's font, whole.
TEST_P(TranslatedWindow, EveryLabelFitsItsControl) {
    ClearSettings("scalvane-translation-test");
    ScalvaneWindow w({}, "scalvane-translation-test");
    const QFont base = w.host.font();
    std::set<std::string> seen;
    for (int mode = IDC_MODE_LAST; mode >= IDC_MODE_FIRST; --mode) {
        w.user.Click(mode);
        for (const ShownText& t : ShownTexts(&w.host)) {
            if (t.widget == &w.host || t.text.isEmpty() || !seen.insert(t.text.toStdString()).second) continue;
            const std::string label = t.text.toStdString();
            if (auto* push = qobject_cast<QPushButton*>(t.widget)) {
                EXPECT_GE(push->font().pointSizeF(), base.pointSizeF() - 2) << label;
                const int room = push->width() - 2 * (push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push) + 2);
                EXPECT_LE(QFontMetrics(push->font()).horizontalAdvance(QString(t.text).remove('&')), room) << label;
            } else if (qobject_cast<QRadioButton*>(t.widget) || qobject_cast<QCheckBox*>(t.widget)) {
                // The indicator, its gap, then the text, clipped at the control's edge.
                const bool radio = qobject_cast<QRadioButton*>(t.widget) != nullptr;
                QStyle* style = t.widget->style();
                const int indicator = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                                         nullptr, t.widget) +
                                      style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                                         nullptr, t.widget);
                EXPECT_LE(indicator + QFontMetrics(t.widget->font()).horizontalAdvance(t.text), t.widget->width())
                    << label;
            } else if (qobject_cast<QGroupBox*>(t.widget)) {
                const QFontMetrics metrics(t.widget->font());
                EXPECT_LE(metrics.horizontalAdvance(t.text) + 2 * metrics.averageCharWidth(), t.widget->width()) << label;
            }
        }
    }
    EXPECT_GT(seen.size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, TranslatedWindow,
    ::testing::Values(Language{"en", " parse tree build failed ", "Division by zero.", "Cancel"},
                      Language{"de", " Aufbau des Syntaxbaums fehlgeschlagen ", "Division durch null.", "Abbrechen"},
                      Language{"fr", " échec de la construction de l’arbre syntaxique ", "Division par zéro.", "Annuler"},
                      Language{"es", " falló la construcción del árbol sintáctico ", "División por cero.", "Cancelar"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace

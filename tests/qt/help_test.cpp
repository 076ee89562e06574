// The help file and its window: the compiled file from the build, its table of contents, what
// a missing or broken file shows, each language's file, and the search.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "app/qt/chm_file.h"
#include "app/qt/help_viewer.h"
#include "app/qt/help_search.h"
#include "app/qt/qt_host.h"
#include "resources/translation/translate.h"

namespace {

// Checks the compiled help from the bottom up: ChmFile and ParseSitemap first, then HelpWindow
// alone and as QtHost opens it, and last the search and the choice of a language's file. Names,
// counts and phrases are compared with the real help that SCALVANE_TEST_HELP_FILE points to, so an
// edit to the help's topics or wording can need a change here too. The other languages' paths are
// derived from that one path, so their files must stand beside it. SpeakLanguage changes the
// environment of the whole process, and that outlasts the test that calls it.
QString BuiltHelpFile() { return qEnvironmentVariable("SCALVANE_TEST_HELP_FILE"); }
// A language's help file beside the English one ("" for the English one).
QString BuiltHelpFile(const QString& language) {
    // The last four characters, ".chm", make room for the language: "help.chm" with "de" becomes
    // "help.de.chm". The English path must therefore end in that extension.
    return language.isEmpty() ? BuiltHelpFile() : BuiltHelpFile().chopped(4) + QLatin1Char('.') + language + QStringLiteral(".chm");
}

// The variables must be set before StartTranslation runs. LANGUAGE is a list of preferences
// separated by colons, which GNU gettext ignores in the plain C locale, so LC_ALL names a real
// locale beside it.
void SpeakLanguage(const char* language) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ::setenv("LANGUAGE", language, 1);
    StartTranslation("", TextEncoding::Utf8);
}

TEST(ChmFile, TheBuiltHelpOpensAtItsContents) {
    // The assertion below ends the test when the file does not open, since everything after it
    // goes through this pointer; the path is printed to show an unset or wrong variable.
    std::unique_ptr<ChmFile> file = ChmFile::Open(BuiltHelpFile());
    ASSERT_NE(file, nullptr) << BuiltHelpFile().toStdString();
    EXPECT_EQ(file->DefaultTopic(), QStringLiteral("index.html"));
    EXPECT_EQ(file->Title(), QStringLiteral("Scalvane Help"));
    std::vector<QString> top;
    for (const HelpTopic& t : file->Contents()) top.push_back(t.name);
    // The whole list is compared, so a top topic that is added, renamed or moved fails here. Its
    // order matters further down too, where topics are taken by index.
    EXPECT_EQ(top, (std::vector<QString>{"Scalvane at a glance", "Converting units", "The unit catalogue and Scalvane.Dat",
                                         "Expressions and scripts", "The keypad calculator", "Keys, window and settings"}));
    // Index 3 is "Expressions and scripts". The check for children comes first because back() on
    // an empty vector is undefined.
    const HelpTopic& expressions = file->Contents()[3];
    ASSERT_FALSE(expressions.children.empty());
    EXPECT_EQ(expressions.children.back().local, QStringLiteral("expressions.html#errors"));
    // Every page the contents name is in the file.
    std::vector<const HelpTopic*> all;
    // Two levels are gathered, the top topics and their direct children. The pointers lead into
    // the file's own tree, so they hold only while Contents() returns a reference and the file
    // lives.
    for (const HelpTopic& t : file->Contents()) {
        all.push_back(&t);
        for (const HelpTopic& c : t.children) all.push_back(&c);
    }
    for (const HelpTopic* t : all) {
        SCOPED_TRACE(t->local.toStdString());
        // The page is the part before '#', or the whole text where indexOf gives -1.
        // "expressions.html#errors" reads the page "expressions.html" and then looks for
        // id="errors" in it, so the pages must write their ids in double quotes.
        QString page = t->local.left(t->local.indexOf('#') < 0 ? t->local.size() : t->local.indexOf('#'));
        std::optional<QByteArray> html = file->Read(page);
        ASSERT_TRUE(html.has_value());
        if (t->local.contains('#')) {
            EXPECT_TRUE(html->contains(("id=\"" + t->local.mid(t->local.indexOf('#') + 1) + "\"").toUtf8()));
        }
    }
    // A page that is not there gives an empty optional, which differs from a page without content.
    EXPECT_FALSE(file->Read(QStringLiteral("/missing.html")).has_value());
}

// One table of contents in HTML and the tree it must give, written as Flatten writes it.
struct SitemapCase {
    const char* tag;
    const char* html;
    const char* expected;  // name=local, children in brackets
};

// Writes a tree as one line by calling itself for the children: A with the child A1, followed by
// B, gives "A=a.html [A1=a.html#1] B=b.html". A heading without a page keeps its '=' with nothing
// behind it, as in "H=".
std::string Flatten(const std::vector<HelpTopic>& topics) {
    std::string out;
    for (const HelpTopic& t : topics) {
        if (!out.empty()) out += ' ';
        out += (t.name + "=" + t.local).toStdString();
        if (!t.children.empty()) out += " [" + Flatten(t.children) + "]";
    }
    return out;
}

// A list that follows a topic's object holds that topic's children, even though no LI is closed.
// Tag and parameter names count in any case, values may be quoted either way or not at all, and
// "&amp;" is decoded. End tags ahead of any list must not take the parser above its root, so Z
// still lands at the top. An object of another type adds no topic, and bytes that are no HTML give
// an empty tree.
const SitemapCase kSitemaps[] = {
    {"nested", R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A"><param name="Local" value="a.html"></OBJECT>
        <UL><LI><OBJECT type="text/sitemap"><param name="Name" value="A1"><param name="Local" value="a.html#1"></OBJECT></UL>
        <LI><OBJECT type="text/sitemap"><param name="Name" value="B"><param name="Local" value="b.html"></OBJECT></UL>)",
     "A=a.html [A1=a.html#1] B=b.html"},
    {"lower_case_and_quotes", "<ul><li><object type='text/sitemap'><param name=name value='x &amp; y'><param name=local value=x.html></object></ul>",
     "x & y=x.html"},
    {"heading_without_page", R"(<UL><LI><OBJECT type="text/sitemap"><param name="Name" value="H"></OBJECT><UL><LI><OBJECT type="text/sitemap"><param name="Name" value="P"><param name="Local" value="p.html"></OBJECT></UL></UL>)",
     "H= [P=p.html]"},
    {"site_properties_are_no_topic", R"(<OBJECT type="text/site properties"><param name="Name" value="no"></OBJECT><UL></UL>)", ""},
    {"unbalanced_end_tags", "</UL></UL><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Z\"></OBJECT>", "Z="},
    {"not_html", "\x01\x02 garbage <<<>>>", ""},
};

TEST(ChmFile, SitemapsParseIntoATree) {
    for (const SitemapCase& c : kSitemaps) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(Flatten(ParseSitemap(QByteArray(c.html))), c.expected);
    }
}

// The bytes come from a function so that a file that does not exist can be told from one that
// exists and is empty.
struct BadFile {
    const char* tag;
    std::function<QByteArray()> content;  // nullptr: no file at all
};

TEST(HelpViewer, AFileThatIsMissingOrNoHelpShowsOneLineAndNothingElse) {
    QTemporaryDir dir;
    QFile built(BuiltHelpFile());
    ASSERT_TRUE(built.open(QIODevice::ReadOnly));
    // The lambdas below hold this array by reference, so it must outlive the loop. The two cut
    // files are beginnings of the real help, 300 bytes and a quarter of it, so they start as a
    // good file does.
    QByteArray good = built.readAll();
    const BadFile cases[] = {
        {"missing", nullptr},
        {"empty", [] { return QByteArray(); }},
        {"text", [] { return QByteArray("<html>not compiled</html>"); }},
        {"truncated", [&] { return good.left(300); }},
        {"header_only", [&] { return good.left(good.size() / 4); }},
    };
    QWidget owner;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.tag);
        QString path = dir.filePath(QString::fromLatin1(c.tag) + ".chm");
        if (c.content) {
            // The file object lives in this block only: leaving it closes the file and writes out
            // its buffer before the viewer opens the same path.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content());
        }
        // A new window for each case, so no message or state is carried over from the one before.
        HelpWindow viewer(&owner);
        EXPECT_FALSE(viewer.Open(path));
        // The window has to be shown first: the children of a hidden window are never visible, and
        // the last two checks would then pass whatever the viewer did.
        viewer.show();
        EXPECT_FALSE(viewer.IsOpen());
        EXPECT_TRUE(viewer.Message().contains(QStringLiteral("missing or cannot be read")));
        EXPECT_FALSE(viewer.Contents()->isVisible());
        EXPECT_FALSE(viewer.Browser()->isVisible());
    }
}

TEST(HelpViewer, ShowsTheContentsBesideThePageAndFollowsLinksInsideTheFile) {
    QWidget owner;
    HelpWindow viewer(&owner);
    ASSERT_TRUE(viewer.Open(BuiltHelpFile()));
    viewer.show();
    EXPECT_TRUE(viewer.Contents()->isVisible());
    EXPECT_EQ(viewer.Contents()->topLevelItemCount(), 6);
    // Pages have addresses of the scheme "chm", with the page's name as the path. Opening a file
    // goes straight to its default topic.
    EXPECT_EQ(viewer.Browser()->source(), QUrl(QStringLiteral("chm:/index.html")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("Scalvane is one window")));
    EXPECT_EQ(viewer.Contents()->currentItem()->text(0), QStringLiteral("Scalvane at a glance"));

    // A relative link of the page, as a click on it delivers it.
    emit viewer.Browser()->anchorClicked(QUrl(QStringLiteral("expressions.html#loop")));
    // The link is resolved against the page on show: "expressions.html#loop" from chm:/index.html
    // becomes chm:/expressions.html#loop.
    EXPECT_EQ(viewer.Browser()->source(), QUrl(QStringLiteral("chm:/expressions.html#loop")));
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("counting loop")));
    // The tree follows the page also when a link led there, and here it marks the page's top topic
    // although the address carries a fragment.
    EXPECT_EQ(viewer.Contents()->currentItem()->text(0), QStringLiteral("Expressions and scripts"));
    // A link out of the file is not followed.
    emit viewer.Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    // Had the link been followed, the scheme would now be https.
    EXPECT_EQ(viewer.Browser()->source().scheme(), QStringLiteral("chm"));

    // Choosing a topic in the tree shows it.
    QTreeWidgetItem* calculator = viewer.Contents()->topLevelItem(4);
    // A signal is a public function in Qt, so calling it delivers the click without a mouse
    // position. Item 4 is "The keypad calculator".
    viewer.Contents()->itemClicked(calculator, 0);
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains(QStringLiteral("left to right")));
}

TEST(HelpViewer, TheHostReusesOneWindowOwnedByTheMainWindow) {
    QtHost host;
    host.show();
    // OpenHelp answers 1 when the file opened and 0 when it did not.
    EXPECT_EQ(host.OpenHelp(BuiltHelpFile().toStdString()), 1);
    HelpWindow* first = host.HelpViewer();
    ASSERT_NE(first, nullptr);
    // The parent owns the viewer and deletes it with itself; isWindow() shows that it is still a
    // window of its own and not a part inside the main one.
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->isVisible());
    // Leaves the start page, so that the return to index.html further down proves something.
    first->Browser()->setSource(QUrl(QStringLiteral("chm:/units.html")));
    // Closing may only hide the viewer. If it were deleted on close, the pointer used below would
    // dangle.
    first->close();
    EXPECT_EQ(host.OpenHelp(BuiltHelpFile().toStdString()), 1);
    EXPECT_EQ(host.HelpViewer(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Browser()->source(), QUrl(QStringLiteral("chm:/index.html")));  // back at the start
    // A failed opening keeps the same window but leaves no file open in it, so the earlier help
    // does not stay on show as if it were the one asked for.
    EXPECT_EQ(host.OpenHelp("/nonexistent/scalvane.chm"), 0);
    EXPECT_EQ(host.HelpViewer(), first);
    EXPECT_FALSE(first->IsOpen());
}

TEST(HelpSearch, FoldingIgnoresCaseAndAccents) {
    // Taking accents off is not enough for these rows: ß becomes two letters, and œ, æ and ø have
    // no decomposition in Unicode, so they need replacements of their own. The typographic
    // apostrophe becomes the plain one.
    const struct {
        const char* text;
        const char* folded;
    } rows[] = {
        {"Fuß", "fuss"}, {"Données", "donnees"}, {"CATÁLOGO", "catalogo"}, {"Œuvre Ærø", "oeuvre aero"},
        {"l’aide", "l'aide"}, {"Ctrl+F", "ctrl+f"},
    };
    for (const auto& row : rows) EXPECT_EQ(FoldForSearch(QString::fromUtf8(row.text)), QString::fromUtf8(row.folded)) << row.text;
    // Marks land on the page's own characters, however many the folding made of them.
    const QString page = QStringLiteral("Die Fuß-Einheit, FUSS geschrieben");
    // Each span is a start and a length in the unfolded page. "Fuß" is 4 and 3 although its folded
    // form has four letters, and "FUSS" is 17 and 4 although the extra letter moves it to 18 in
    // the folded text.
    const auto spans = FindWordsIn(page, SearchWords(QStringLiteral("fuss")));
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(page.mid(spans[0].first, spans[0].second), QStringLiteral("Fuß"));
    EXPECT_EQ(page.mid(spans[1].first, spans[1].second), QStringLiteral("FUSS"));
    // Words that stand together are marked as one phrase; a lone word at the beginnings of words.
    const QString french = QStringLiteral("Le fichier de données des unités, dans un fichier");
    // The three words stand side by side once, at 3 with length 18. The second "fichier" stands
    // alone at the end and gets no mark, because the phrase was found.
    const auto phrase = FindWordsIn(french, SearchWords(QStringLiteral("FICHIER DE donnees")));
    ASSERT_EQ(phrase.size(), 1u);
    EXPECT_EQ(french.mid(phrase[0].first, phrase[0].second), QStringLiteral("fichier de données"));
    EXPECT_EQ(FindWordsIn(french, SearchWords(QStringLiteral("de"))).size(), 2u);  // "de", "des", not "unités"
}

// Each language's help file, as the window opens it, finds its own words for "data file" and
// opens the page with them marked; a page lacking one of the words is not listed.
TEST(HelpSearch, EachLanguageFindsThePagesHoldingEveryWord) {
    // The two French queries differ only in case and accents and must find the same page.
    const struct {
        const char* language;
        const char* query;
        const char* title;      // of a page that must be found
        const char* notFound;   // of a page that must not be
    } rows[] = {
        {"", "data FILE", "The unit catalogue and Scalvane.Dat", "The keypad calculator"},
        {"de", "Datendatei", "Der Einheitenkatalog und Scalvane.Dat", "Der Tastenrechner"},
        {"de", "fuss zoll", "Der mitgelieferte Katalog", "Ausdrücke und Skripte"},
        {"fr", "fichier de données", "Le catalogue d’unités et Scalvane.Dat", "La calculatrice à touches"},
        {"fr", "FICHIER de donnees", "Le catalogue d’unités et Scalvane.Dat", "La calculatrice à touches"},
        {"es", "archivo de datos", "El catálogo de unidades y Scalvane.Dat", "La calculadora de teclas"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.language) + ": " + row.query);
        QWidget owner;
        HelpWindow viewer(&owner);
        ASSERT_TRUE(viewer.Open(BuiltHelpFile(QString::fromUtf8(row.language))));
        viewer.show();
        // The list is read right after the text is set, so the search has to run within the change
        // itself, with no Enter and no timer.
        viewer.Search()->setText(QString::fromUtf8(row.query));
        QStringList titles;
        for (int i = 0; i < viewer.Found()->count(); ++i) titles.push_back(viewer.Found()->item(i)->text());
        EXPECT_TRUE(titles.contains(QString::fromUtf8(row.title))) << titles.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(titles.contains(QString::fromUtf8(row.notFound)));
        EXPECT_TRUE(viewer.Found()->isVisible());
        EXPECT_FALSE(viewer.Contents()->isVisible());

        // The titles were copied in the list's order, so an index among them is also the row to
        // open.
        viewer.OpenFound(static_cast<int>(titles.indexOf(QString::fromUtf8(row.title))));
        const QList<QTextEdit::ExtraSelection> marks = viewer.Browser()->extraSelections();
        ASSERT_FALSE(marks.isEmpty());
        const QStringList words = SearchWords(QString::fromUtf8(row.query));
        for (const QTextEdit::ExtraSelection& mark : marks) {
            const QString marked = FoldForSearch(mark.cursor.selectedText());
            // A mark covers either one word of the query or the whole phrase: for "data FILE" that
            // is "data", "file" or "data file" after folding.
            EXPECT_TRUE(words.contains(marked) || marked == words.join(QLatin1Char(' '))) << marked.toStdString();
        }
        // Another page, reached by a link, shows no marks.
        emit viewer.Browser()->anchorClicked(QUrl(QStringLiteral("index.html")));
        EXPECT_TRUE(viewer.Browser()->extraSelections().isEmpty());
    }
}

TEST(HelpSearch, KeyboardFindEnterAndEscape) {
    QWidget owner;
    HelpWindow viewer(&owner);
    ASSERT_TRUE(viewer.Open(BuiltHelpFile()));
    viewer.show();
    // A widget has the focus only in the active window, so without this the focus checks below
    // would fail.
    QApplication::setActiveWindow(&viewer);
    viewer.Browser()->setFocus();
    QTest::keyClick(viewer.Browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(viewer.Search()->hasFocus());
    QTest::keyClicks(viewer.Search(), QStringLiteral("formula pieces"));
    ASSERT_GT(viewer.Found()->count(), 0);
    const QString first = viewer.Found()->item(0)->text();
    QTest::keyClick(viewer.Search(), Qt::Key_Return);
    // Enter in the field opens the first row found, and the tree moves to the topic of the same
    // name.
    EXPECT_EQ(viewer.Contents()->currentItem()->text(0), first);
    EXPECT_FALSE(viewer.Browser()->extraSelections().isEmpty());

    // Down goes into the list; Escape empties the field and brings the contents back, and a
    // second Escape closes the window.
    viewer.Search()->setFocus();
    QTest::keyClick(viewer.Search(), Qt::Key_Down);
    EXPECT_TRUE(viewer.Found()->hasFocus());
    viewer.Search()->setFocus();
    // The focus was put back in the field first, since Down had moved it to the list. What Escape
    // does depends on the text: with some it clears the field, with none it closes the window.
    QTest::keyClick(viewer.Search(), Qt::Key_Escape);
    EXPECT_TRUE(viewer.Search()->text().isEmpty());
    EXPECT_TRUE(viewer.Contents()->isVisible());
    EXPECT_TRUE(viewer.isVisible());
    QTest::keyClick(viewer.Search(), Qt::Key_Escape);
    EXPECT_FALSE(viewer.isVisible());

    // Words no page holds together say so, and Enter opens nothing.
    viewer.show();
    const QUrl shown = viewer.Browser()->source();
    viewer.Search()->setText(QStringLiteral("formula xyzzy"));
    ASSERT_EQ(viewer.Found()->count(), 1);
    // The message takes a row of the list itself. Without flags it can be neither selected nor
    // activated, and OpenFound must pass over it as well, because it is called with the row
    // directly.
    EXPECT_EQ(viewer.Found()->item(0)->flags(), Qt::NoItemFlags);
    viewer.OpenFound(0);
    EXPECT_EQ(viewer.Browser()->source(), shown);
    EXPECT_FALSE(viewer.Search()->accessibleName().isEmpty());
    EXPECT_FALSE(viewer.Found()->accessibleName().isEmpty());
}

// The window opens the help file of the desktop's language where there is one: full name, then
// language alone, then English.
TEST(HelpSearch, TheHelpFileFollowsTheLanguage) {
    // "fr_CA" has no file of its own and falls back to "fr"; "pt:es" goes on to the second
    // language of the list; "pt" alone ends at the English file.
    const struct {
        const char* language;
        QString expected;
    } rows[] = {
        {"de", BuiltHelpFile(QStringLiteral("de"))},
        {"fr_CA", BuiltHelpFile(QStringLiteral("fr"))},
        {"pt:es", BuiltHelpFile(QStringLiteral("es"))},
        {"pt", BuiltHelpFile()},
    };
    for (const auto& row : rows) {
        SpeakLanguage(row.language);
        // The English path goes in, and the path of the file to open comes out.
        EXPECT_EQ(HelpWindow::FileForLanguage(BuiltHelpFile()), row.expected) << row.language;
    }
    // Last, no preferred language and the C locale, set directly in the process while LC_ALL in
    // the environment still names en_US.UTF-8: the English file must be chosen.
    SpeakLanguage("");
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(HelpWindow::FileForLanguage(BuiltHelpFile()), BuiltHelpFile());
}

}  // namespace

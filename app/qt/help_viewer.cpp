// The help window. Pages are addressed as chm:/path inside the open file, so relative links
// resolve against the page that holds them and never leave the file.
#include "app/qt/help_viewer.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "app/qt/app_icon.h"
#include "resources/translation/translate.h"

namespace {

// Marks an address as lying inside the open file: UrlOf writes it, and both the link handler and
// loadResource turn away an address with another scheme.
const QString kScheme = QStringLiteral("chm");
// The topic's address as the help file gives it, with any "#fragment"; empty for a heading that
// has no page.
constexpr int kLocalRole = Qt::UserRole + 1;
// Path of a found page on its list line. The "No page holds every word." line carries none, which
// is how OpenFound tells it from a hit.
constexpr int kFoundPageRole = Qt::UserRole + 2;

// Walks the topics depth first, so the tree keeps the file's order. Each item is made with its
// parent, which attaches it and takes ownership; a null parent puts it at the top level.
void AddTopics(const std::vector<HelpTopic>& topics, QTreeWidgetItem* parent, QTreeWidget* tree) {
    for (const HelpTopic& t : topics) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, t.name.isEmpty() ? t.local : t.name);
        item->setData(0, kLocalRole, t.local);
        AddTopics(t.children, item, tree);
    }
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    // With this off the browser only reports a click through anchorClicked, leaving the handler
    // below to decide whether the link is followed.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // On chm:/html/a.htm a link "b.htm#x" resolves to chm:/html/b.htm#x. A link with a scheme
        // of its own, such as http, is left as it is and fails the test that follows.
        QUrl target = link.isRelative() ? source().resolved(link) : link;
        if (target.scheme() == kScheme) setSource(target);  // nothing outside the file is followed
    });
}

// Turns a topic address into a browser address: "html/a.htm#sec" gives the path /html/a.htm and
// the fragment sec. The fragment has to be split off first, since setPath would take the "#" as
// part of the page's name. With or without a leading "/", an address gives the same URL.
QUrl HelpBrowser::UrlOf(const QString& local) {
    QUrl url;
    url.setScheme(kScheme);
    QString path = local;
    QString fragment;
    if (int hash = path.indexOf(QLatin1Char('#')); hash >= 0) {
        fragment = path.mid(hash + 1);
        path.truncate(hash);
    }
    if (!path.startsWith(QLatin1Char('/'))) path.prepend(QLatin1Char('/'));
    url.setPath(path);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    return url;
}

// The browser asks here for pages, and its document for their images and style sheets. An empty
// result means there is nothing to show; the base class is not asked, as it would look for the
// name among the files on disk.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (m_file == nullptr || name.scheme() != kScheme) return {};
    std::optional<QByteArray> data = m_file->Read(name.path());
    if (!data) return {};
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        std::optional<QString> text = DecodePage(*data);
        if (text) return *text;
        // A page that cannot be decoded is replaced by a line saying so; a style sheet in the same
        // state is left out, and the page appears without it.
        if (type == QTextDocument::HtmlResource) return QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(Tr("This page of the help file cannot be read.")).toHtmlEscaped());
        return {};
    }
    return *data;  // images: the document decodes the bytes
}

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QString::fromUtf8(Tr("Scalvane Help")));
    setWindowIcon(AppIcon());
    setAttribute(Qt::WA_DeleteOnClose, false);  // closing hides it; the next request reuses it

    m_pages = new QStackedWidget(this);
    m_message = new QLabel(m_pages);
    m_message->setObjectName(QStringLiteral("helpMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);

    auto* content = new QWidget(m_pages);
    auto* back = new QToolButton(content);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setToolTip(QString::fromUtf8(Tr("Back")));
    back->setAccessibleName(QString::fromUtf8(Tr("Back")));
    auto* forward = new QToolButton(content);
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward->setToolTip(QString::fromUtf8(Tr("Forward")));
    forward->setAccessibleName(QString::fromUtf8(Tr("Forward")));

    auto* splitter = new QSplitter(Qt::Horizontal, content);
    auto* left = new QWidget(splitter);
    m_search = new QLineEdit(left);
    m_search->setObjectName(QStringLiteral("helpSearch"));
    m_search->setAccessibleName(QString::fromUtf8(Tr("Search the help")));
    m_search->setPlaceholderText(QString::fromUtf8(Tr("Search")));
    m_search->setClearButtonEnabled(true);
    // Lets eventFilter see Escape and Down before the field handles them.
    m_search->installEventFilter(this);
    m_left = new QStackedWidget(left);
    m_tree = new QTreeWidget(m_left);
    m_tree->setObjectName(QStringLiteral("helpContents"));
    m_tree->setAccessibleName(QString::fromUtf8(Tr("Contents")));
    m_tree->setHeaderHidden(true);
    m_found = new QListWidget(m_left);
    m_found->setObjectName(QStringLiteral("helpFound"));
    m_found->setAccessibleName(QString::fromUtf8(Tr("Pages found")));
    m_left->addWidget(m_tree);
    m_left->addWidget(m_found);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(m_search);
    leftLayout->addWidget(m_left, 1);
    m_browser = new HelpBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("helpPage"));
    m_browser->setAccessibleName(QString::fromUtf8(Tr("Help page")));
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addStretch();
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    // The order matters: Open switches to the content by index 1.
    m_pages->addWidget(m_message);
    m_pages->addWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(m_pages);

    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    // Nothing has been visited yet; from here on the browser's signals switch the two buttons.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        QString local = item->data(0, kLocalRole).toString();
        if (!local.isEmpty()) ShowTopic(local);
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        QString local = item->data(0, kLocalRole).toString();
        if (!local.isEmpty()) ShowTopic(local);
    });
    // Links, Back, Forward and topic clicks all change the browser's source, so this one
    // connection keeps the tree's selection and the search marks in step with the page.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::SelectCurrentTopic);
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::RunSearch);
    // Without a current line currentRow is -1 and row 0 is tried; OpenFound ignores a row that
    // does not exist.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        OpenFound(std::max(0, m_found->currentRow()));
    });
    connect(m_found, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenFound(m_found->row(item)); });
    connect(m_found, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OpenFound(m_found->row(item)); });
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, &HelpWindow::FocusSearch);
    addAction(find);

    m_splitter = splitter;
    int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // A starting share only; FitScreen sets both sizes again from the real width of the titles.
    splitter->setSizes({20 * em, 60 * em});
    resize(82 * em, 44 * fontMetrics().height());
}

int HelpWindow::ContentsWidth() const {
    // Every title whole, at its depth, with room for the scroll bar and the frame.
    QFontMetrics metrics(m_tree->font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p != nullptr; p = p->parent()) ++depth;
        // A top-level title is indented once too, for the branch marker, hence depth + 1: at depth
        // 2, with an indentation of 20 and a text of 100, the line needs 3 * 20 + 100 = 160.
        widest = std::max(widest, (depth + 1) * m_tree->indentation() + metrics.horizontalAdvance((*it)->text(0)));
    }
    return widest + 2 * m_tree->frameWidth() + m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
           metrics.averageCharWidth() * 2;
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys of the numeric keypad carry a modifier of their own, which must not make them count
        // as modified.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // Escape empties the field and gives the contents back; in an empty field it closes the
        // help as anywhere else in it.
        if (key->key() == Qt::Key_Escape && plain && !m_search->text().isEmpty()) {
            // Clearing raises textChanged, and RunSearch then brings the contents back.
            m_search->clear();
            return true;
        }
        // Down goes from the field into the pages found.
        if (key->key() == Qt::Key_Down && plain && m_left->currentWidget() == m_found && m_found->count() > 0) {
            m_found->setFocus();
            if (m_found->currentRow() < 0) m_found->setCurrentRow(0);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::FocusSearch() {
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

// Runs at each change of the field and builds the list anew, then shows either the list or the
// contents.
void HelpWindow::RunSearch() {
    const QStringList words = SearchWords(m_search->text());
    m_found->clear();
    if (words.isEmpty()) {
        m_left->setCurrentWidget(m_tree);
        return;
    }
    // The pages are read for the index at the first search, not when the help opens.
    if (!m_indexed && m_file != nullptr) {
        // The index stays valid until Open loads another file and resets m_indexed.
        m_index.Build(*m_file);
        m_indexed = true;
    }
    for (const HelpPage* page : m_index.Find(words)) {
        auto* item = new QListWidgetItem(page->title, m_found);
        item->setData(kFoundPageRole, page->path);
    }
    if (m_found->count() == 0) {
        auto* none = new QListWidgetItem(QString::fromUtf8(Tr("No page holds every word.")), m_found);
        // The line cannot be selected. Return in the field still sends row 0 to OpenFound, which
        // stops there because the line has no path.
        none->setFlags(Qt::NoItemFlags);
    } else {
        // The first hit is made current, so Return in the field opens it at once.
        m_found->setCurrentRow(0);
    }
    m_left->setCurrentWidget(m_found);
}

void HelpWindow::OpenFound(int row) {
    QListWidgetItem* item = m_found->item(row);
    if (item == nullptr || m_left->currentWidget() != m_found) return;
    const QString path = item->data(kFoundPageRole).toString();
    if (path.isEmpty()) return;
    // Words and page are set before ShowTopic: the change of source runs SelectCurrentTopic, which
    // drops the words if m_markPage still names another page.
    m_markWords = SearchWords(m_search->text());
    m_markPage = path;
    ShowTopic(path);
    // Needed when the page is already on view and new words were searched, so the marks do not
    // depend on a change of source.
    MarkWords();
}

// The searched words, in any case and with or without accents, marked in the page as a selection
// would be; the first is scrolled into view.
void HelpWindow::MarkWords() {
    // HelpPage paths have no leading "/", while the browser's have one; it is taken off before the
    // two are compared.
    QString shown = m_browser->source().path();
    while (shown.startsWith(QLatin1Char('/'))) shown.remove(0, 1);
    QList<QTextEdit::ExtraSelection> marks;
    if (!m_markWords.isEmpty() && shown == m_markPage) {
        QTextDocument* document = m_browser->document();
        QTextCharFormat format;
        format.setBackground(palette().brush(QPalette::Highlight));
        format.setForeground(palette().brush(QPalette::HighlightedText));
        // toPlainText gives one character for each position in the document, so the positions
        // found serve directly as cursor positions.
        for (const auto& [start, length] : FindWordsIn(document->toPlainText(), m_markWords)) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(document);
            mark.cursor.setPosition(start);
            // The end is exclusive: start 10 and length 5 mark the characters 10 to 14.
            mark.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
            mark.format = format;
            marks.push_back(mark);
        }
        if (!marks.isEmpty()) {
            QTextCursor first(document);
            first.setPosition(marks.front().cursor.selectionStart());
            m_browser->setTextCursor(first);
            m_browser->ensureCursorVisible();
        }
    }
    // Replaces whatever was marked before; an empty list therefore clears the marks. The document
    // itself is not changed.
    m_browser->setExtraSelections(marks);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Keys the focused child leaves unhandled arrive here, so the search key works even where the
    // window's shortcut does not fire.
    if (event->matches(QKeySequence::Find)) {
        FocusSearch();
        return;
    }
    // Escape closes the help, as it closes any secondary window. A key event rather than a
    // shortcut: shortcuts need an active window, which not every compositor reports.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_fitPending = true;   // fit again once the window manager has framed it
}

void HelpWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_fitPending && isVisible() && frameGeometry() != geometry()) {
        // Cleared before fitting, because FitScreen moves the window and would otherwise come back
        // in here.
        m_fitPending = false;
        FitScreen(parentWidget());
    }
}

void HelpWindow::FitScreen(QWidget* owner) {
    // The size it asks for, cut to the screen it opens on; the frame the window manager adds is
    // allowed for: as measured once the window has one, else as the style's title bar and a border.
    QScreen* screen = owner != nullptr ? owner->screen() : this->screen();
    if (screen == nullptr) return;
    QRect area = screen->availableGeometry();
    int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    int contents = ContentsWidth();
    // With an em of 10 and contents 300 wide, this asks for max(820, 300 + 600) = 900.
    QSize wanted(std::max(82 * em, contents + 60 * em), 44 * fontMetrics().height());
    // What the frame adds on each side; all zero while the window has none, which the next test
    // looks for.
    QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (frame.isNull() || !isVisible()) {
        int border = 8;  // generous: a window manager's frame is rarely thicker
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border, border, border);
        // A visible window without a frame is fitted again from moveEvent once it has one; for a
        // hidden one showEvent sets the flag.
        m_fitPending = isVisible() || m_fitPending;
    }
    QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    // The minimum is itself cut to the room, so the result cannot exceed it: 900 wanted in a room
    // of 800 gives 800, even if the minimum is 850.
    QSize size = wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room));
    resize(size);
    // The contents get their full width up to half the window: of 800, contents of 300 leave 500
    // for the page, while contents of 500 are held to 400.
    m_splitter->setSizes({std::min(contents, size.width() / 2), std::max(1, size.width() - std::min(contents, size.width() / 2))});
    // Over the main window where it fits, always wholly on the screen.
    QPoint centre = owner != nullptr ? owner->frameGeometry().center() : area.center();
    QRect outer(QPoint(0, 0), QSize(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom()));
    outer.moveCenter(centre);
    // QRect::right() is left + width - 1, hence the + 1: on an area from 0 to 1919 a window 1000
    // wide may start at 920 at most. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    int x = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    move(x, y);
}

// m_file is destroyed before the base class deletes the child widgets, so the browser must let go
// of the file first.
HelpWindow::~HelpWindow() { m_browser->SetFile(nullptr); }

QString HelpWindow::Message() const { return m_message->text(); }

bool HelpWindow::Open(const QString& path) {
    // A file that failed to open leaves m_file null, so the next request tries the same path
    // again.
    if (m_file == nullptr || path != m_path) {
        // The browser holds a plain pointer to the file, which is freed when m_file is assigned
        // below.
        m_browser->SetFile(nullptr);
        m_browser->clear();
        // Otherwise Back would lead to addresses of the previous file.
        m_browser->clearHistory();
        m_tree->clear();
        m_index.Clear();
        m_indexed = false;
        m_search->clear();
        m_markWords.clear();
        m_file = ChmFile::Open(path);
        m_path = path;
        m_browser->SetFile(m_file.get());
        if (m_file == nullptr) {
            QString name = path.isEmpty() ? QString::fromUtf8(Tr("(none)")) : QDir::toNativeSeparators(path);
            m_message->setText(QString::fromUtf8(
                FillText(Tr("The help file %s is missing or cannot be read."), {name.toStdString()}).c_str()));
            m_pages->setCurrentWidget(m_message);
            setWindowTitle(QString::fromUtf8(Tr("Scalvane Help")));
            return false;
        }
        if (!m_file->Title().isEmpty()) setWindowTitle(m_file->Title());
        FillTree();
        m_pages->setCurrentIndex(1);
    }
    // m_file is set here: either it was open already or the failure above has returned.
    ShowTopic(m_file->DefaultTopic());   // every request opens at the start
    return true;
}

void HelpWindow::FillTree() {
    AddTopics(m_file->Contents(), nullptr, m_tree);
    m_tree->expandAll();
}

void HelpWindow::ShowTopic(const QString& local) {
    if (m_file == nullptr) return;
    // The type is given so that the browser does not guess it from the ending of the name.
    m_browser->setSource(HelpBrowser::UrlOf(local), QTextDocument::HtmlResource);
}

void HelpWindow::SelectCurrentTopic(const QUrl& url) {
    QString path = url.path();
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    if (path != m_markPage) m_markWords.clear();
    MarkWords();  // a page reached by a link or Back shows no marks, the searched one its own
    // The first entry in tree order that leads to the page is selected; if none does, the
    // selection stays as it was.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        QString local = (*it)->data(0, kLocalRole).toString();
        // Entries that point into a page match by the page alone: "a.htm#sec" is compared as
        // "a.htm".
        local.truncate(local.indexOf(QLatin1Char('#')) >= 0 ? local.indexOf(QLatin1Char('#')) : local.size());
        if (local == path) {
            // The selection follows the page here and is no request to open one, so the tree stays
            // silent meanwhile.
            QSignalBlocker block(m_tree);
            m_tree->setCurrentItem(*it);
            return;
        }
    }
}

QString HelpWindow::FileForLanguage(const QString& path) {
    if (!path.endsWith(QStringLiteral(".chm"))) return path;
    const QString stem = path.chopped(4);
    for (const std::string& language : MessageLanguages()) {
        const QString full = QString::fromStdString(language);
        // For de_DE this tries "de_DE" and then "de" before the next language. A name without "_"
        // gives the same candidate twice, which changes nothing.
        for (const QString& name : {full, full.section(QLatin1Char('_'), 0, 0)}) {
            const QString candidate = stem + QLatin1Char('.') + name + QStringLiteral(".chm");
            if (!name.isEmpty() && QFileInfo::exists(candidate)) return candidate;
        }
    }
    return path;
}

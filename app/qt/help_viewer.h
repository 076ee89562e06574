// The help window: the compiled help file's table of contents as a tree beside its pages, and a
// search field over the tree that lists the pages holding every word typed. It belongs to the main
// window; a file that cannot be read shows one line saying so.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <memory>

#include "app/qt/chm_file.h"
#include "app/qt/help_search.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Pages and images come out of the help file; links stay inside it.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void SetFile(const ChmFile* file) { m_file = file; }
    QVariant loadResource(int type, const QUrl& name) override;
    static QUrl UrlOf(const QString& local);

private:
    const ChmFile* m_file = nullptr;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);
    ~HelpWindow() override;

    // Opens `path` at its start topic (again, when it is the file already open); false when
    // the file is missing or no compiled help file, which the window then says.
    bool Open(const QString& path);

    bool IsOpen() const { return m_file != nullptr; }
    // The help file of the desktop's language beside path (scalvane.de.chm for scalvane.chm under
    // German, de_DE before de), or path itself where the language has none.
    static QString FileForLanguage(const QString& path);
    QString Message() const;  // the line shown when the file could not be read
    QTreeWidget* Contents() const { return m_tree; }
    HelpBrowser* Browser() const { return m_browser; }
    void ShowTopic(const QString& local);
    QLineEdit* Search() const { return m_search; }
    QListWidget* Found() const { return m_found; }
    // Puts the keyboard in the search field with its text selected (Ctrl+F).
    void FocusSearch();
    // Opens the found page on line row of the found list, with the searched words marked.
    void OpenFound(int row);
    // Sizes the window to show the whole contents titles beside a readable page, within the
    // available area of the owner's screen, and places it over the owner.
    void FitScreen(QWidget* owner);
    int ContentsWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FillTree();
    void SelectCurrentTopic(const QUrl& url);
    void RunSearch();
    void MarkWords();

    std::unique_ptr<ChmFile> m_file;
    QString m_path;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_message = nullptr;
    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    bool m_fitPending = false;
    HelpBrowser* m_browser = nullptr;
    QLineEdit* m_search = nullptr;
    QStackedWidget* m_left = nullptr;   // the contents, or the pages found
    QListWidget* m_found = nullptr;
    HelpIndex m_index;
    bool m_indexed = false;  // m_index read from m_file
    QStringList m_markWords;  // marked on m_markPage while it is shown
    QString m_markPage;
};

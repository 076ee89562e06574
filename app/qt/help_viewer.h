// The help window: the compiled help file's table of contents as a tree beside its pages.
// It belongs to the main window; a file that cannot be read shows one line saying so.
#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <memory>

#include "app/qt/chm_file.h"

class QLabel;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Pages and images come out of the help file; links stay inside it.
class CHelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHelpBrowser(QWidget* parent = nullptr);
    void SetFile(const CChmFile* file) { m_pFile = file; }
    QVariant loadResource(int type, const QUrl& name) override;
    static QUrl UrlOf(const QString& local);

private:
    const CChmFile* m_pFile = nullptr;
};

class CHelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit CHelpViewer(QWidget* owner);
    ~CHelpViewer() override;

    // Opens `path` at its start topic (again, when it is the file already open); false when
    // the file is missing or no compiled help file, which the window then says.
    bool Open(const QString& path);

    bool IsOpen() const { return m_pFile != nullptr; }
    QString Message() const;  // the line shown when the file could not be read
    QTreeWidget* Contents() const { return m_pTree; }
    CHelpBrowser* Browser() const { return m_pBrowser; }
    void ShowTopic(const QString& local);
    // Sizes the window to show the whole contents titles beside a readable page, within the
    // available area of the owner's screen, and places it over the owner.
    void FitScreen(QWidget* owner);
    int ContentsWidth() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void FillTree();
    void SelectCurrentTopic(const QUrl& url);

    std::unique_ptr<CChmFile> m_pFile;
    QString m_strPath;
    QStackedWidget* m_pPages = nullptr;
    QLabel* m_pMessage = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QSplitter* m_pSplitter = nullptr;
    bool m_bFitPending = false;
    CHelpBrowser* m_pBrowser = nullptr;
};

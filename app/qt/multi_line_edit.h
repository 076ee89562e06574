// A multi-line edit that lays out only the part of a long text around the caret: the edit keeps
// the whole text itself, change by change, and its document holds the text from a point some way
// before the caret, so a key costs the same at any length. Anything that may reach the rest (a
// click, a scroll, a key that moves upwards, an assistive tool) puts the whole text back first.
// The program's writes reach the document when the edit next handles an event, so a run of writes
// inside one handler is laid out once, and a long paste goes into the document as its end only.
#pragma once

#include <QPlainTextEdit>
#include <QString>

#include <functional>

class MultiLineEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineEdit(QWidget* parent);

    // The whole text in the document's own characters (U+2029 between paragraphs), also the part
    // that the document does not hold.
    const QString& Text() const { return m_text; }
    // The program's write of the whole text: no signal, caret at the start. The document follows
    // before the edit's next event.
    void SetText(const QString& text);
    // Selection as positions in the whole text, start <= end.
    void Selection(int& start, int& end) const;
    // Anchor at `anchor`, caret at `position`, no signal.
    void Select(int anchor, int position);
    // The program's replacement of the selection; the document reports it as the user's edits.
    void Insert(const QString& text);
    // ensureCursorVisible, once the document holds the text.
    void ScrollToCaret();
    // The document holds the whole text.
    void ShowAll();

    // Told of every change of the text, the program's included, whatever signals are blocked:
    // `removed` characters at `position` gave way to `added` ones, in positions of the whole text;
    // `known` is false when the document's report did not add up and the text was read again.
    // SetText tells nothing. It comes before the edit's textChanged.
    using ChangeListener = std::function<void(int position, int removed, int added, bool known)>;
    void SetChangeListener(ChangeListener listener) { m_changeListener = std::move(listener); }

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery property) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void OnContentsChange(int position, int removed, int added);
    // Gives the document the program's last write, with the selection and scrolling asked of it
    // since: all of the text, or, when it is long and the selection far into it, the text from
    // some way before the selection on.
    void Sync();
    void Defer();  // marks the document stale and makes sure an event comes to sync it
    // Drops from the document what lies far enough before the caret, when the text is long.
    void Trim();
    int KeepLength() const;  // characters before the caret that the document keeps
    // Whether `event` can be handled on the document as it stands: keys that type or move within
    // the line the caret is on.
    bool StaysNearCaret(const QKeyEvent* event) const;

    ChangeListener m_changeListener;
    QString m_text;
    int m_hidden = 0;          // characters of m_text before the document's first one
    bool m_internal = false;   // the document changes without the text changing
    // The document lags behind m_text (a program write) or behind a selection in its hidden
    // part: the selection and whether to scroll to the caret wait here, in positions of the whole
    // text.
    bool m_stale = false;
    bool m_staleText = false;   // the text is what lags
    bool m_syncPosted = false;
    int m_staleAnchor = 0;
    int m_staleCaret = 0;
    bool m_staleScroll = false;
};

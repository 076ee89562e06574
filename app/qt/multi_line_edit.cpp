// The multi-line edit over a window of its text. The document's changes while the window moves
// are no edits: they run with the edit's signals blocked and with undo off, which also clears
// the undo history of a text long enough to need the window.
#include "app/qt/multi_line_edit.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace {

// Laying out the document costs about its length on every key, so the window is short: twice
// what the edit shows, or kLeast, before the caret, and kStep more that the caret may move into
// before the window moves on.
constexpr int kLeast = 128;
constexpr int kStep = 256;
// Up to this many added characters are read one by one; more, block by block.
constexpr int kCharByChar = 64;

int DocumentLength(const QTextDocument* document) { return document->characterCount() - 1; }

// Characters start to end of the document, in its own characters, without laying it out.
QString DocumentChars(const QTextDocument* document, int start, int end) {
    QString chars;
    chars.reserve(end - start);
    if (end - start <= kCharByChar) {
        for (int i = start; i < end; ++i) chars += document->characterAt(i);
        return chars;
    }
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int from = std::max(start, block.position());
        const int to = std::min(end, block.position() + block.length());  // with the paragraph end
        QString text = block.text();
        text += QChar::ParagraphSeparator;
        chars += QStringView(text).mid(from - block.position(), to - from);
    }
    return chars;
}

// `text` in the document's own characters, as inserting it would leave them: each line end
// ("\r\n", "\r" or "\n") one U+2029. False for a text that holds a character the document
// turns into something else (a frame mark).
bool DocumentForm(const QString& text, QString& chars) {
    chars.clear();
    chars.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\ufdd0' || c == u'\ufdd1') return false;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        chars += (c == u'\r' || c == u'\n') ? QChar(QChar::ParagraphSeparator) : c;
    }
    return true;
}

}  // namespace

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, &MultiLineEdit::OnContentsChange);
    // A scroll by the user may go anywhere; the edit's own scrolling stays on the window.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { ShowAll(); });
}

void MultiLineEdit::OnContentsChange(int position, int removed, int added) {
    if (m_internal || m_stale) return;    // a stale document's changes are overwritten
    QTextDocument* doc = document();
    const int before = static_cast<int>(m_text.size()) - m_hidden;
    const int after = DocumentLength(doc);
    // A change that reaches the end of the text can count the document's closing paragraph end
    // as removed and added again; past the text nothing changed.
    if (const int beyond = position + removed - before; beyond > 0) {
        removed -= beyond;
        added -= beyond;
    }
    const bool known = position >= 0 && removed >= 0 && added >= 0 && before - removed + added == after;
    if (known) {
        m_text.replace(m_hidden + position, removed, DocumentChars(doc, position, position + added));
    } else {
        m_text.truncate(m_hidden);
        m_text += doc->toRawText();
    }
    if (m_changeListener) m_changeListener(m_hidden + position, removed, added, known);
}

void MultiLineEdit::SetText(const QString& text) {
    QString chars;
    if (QAccessible::isActive() || !DocumentForm(text, chars)) {  // a tool reads the document itself
        m_stale = false;
        QSignalBlocker block(this);
        m_internal = true;
        setPlainText(text);
        m_internal = false;
        m_hidden = 0;
        m_text = document()->toRawText();
        return;
    }
    m_text = std::move(chars);
    m_hidden = 0;
    m_staleAnchor = m_staleCaret = 0;
    m_staleScroll = false;
    m_staleText = true;
    Defer();
}

void MultiLineEdit::Defer() {
    m_stale = true;
    if (!m_syncPosted) {
        m_syncPosted = true;
        QMetaObject::invokeMethod(this, [this] {
            m_syncPosted = false;
            Sync();
        }, Qt::QueuedConnection);
    }
}

void MultiLineEdit::Sync() {
    if (!m_stale) return;
    m_stale = false;
    if (!std::exchange(m_staleText, false)) {
        ShowAll();
        Select(m_staleAnchor, m_staleCaret);
        if (m_staleScroll) ensureCursorVisible();
        return;
    }
    const int length = static_cast<int>(m_text.size());
    const int least = std::min(m_staleAnchor, m_staleCaret);
    const int keep = KeepLength();
    const int hidden = length > keep + kStep && least > keep && !QAccessible::isActive() ? least - keep : 0;
    QSignalBlocker block(this);
    m_internal = true;
    setPlainText(hidden == 0 ? m_text : m_text.mid(hidden));
    m_internal = false;
    m_hidden = hidden;
    QTextCursor c = textCursor();
    c.setPosition(m_staleAnchor - hidden);
    c.setPosition(m_staleCaret - hidden, QTextCursor::KeepAnchor);
    setTextCursor(c);
    if (m_staleScroll) ensureCursorVisible();
}

void MultiLineEdit::Selection(int& start, int& end) const {
    if (m_stale) {
        start = std::min(m_staleAnchor, m_staleCaret);
        end = std::max(m_staleAnchor, m_staleCaret);
        return;
    }
    const QTextCursor c = textCursor();
    start = m_hidden + c.selectionStart();
    end = m_hidden + c.selectionEnd();
}

void MultiLineEdit::Select(int anchor, int position) {
    if (!m_stale && std::min(anchor, position) < m_hidden) {
        m_staleScroll = false;
        Defer();  // a run of selections in the hidden part puts the whole text back once
    }
    if (m_stale) {
        m_staleAnchor = anchor;
        m_staleCaret = position;
        return;
    }
    QSignalBlocker block(this);
    QTextCursor c = textCursor();
    c.setPosition(anchor - m_hidden);
    c.setPosition(position - m_hidden, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void MultiLineEdit::Insert(const QString& text) {
    Sync();
    {
        QSignalBlocker block(this);
        QTextCursor c = textCursor();
        c.insertText(text);
        setTextCursor(c);
    }
    Trim();
}

void MultiLineEdit::ScrollToCaret() {
    if (m_stale)
        m_staleScroll = true;
    else
        ensureCursorVisible();
}

void MultiLineEdit::ShowAll() {
    Sync();
    if (m_hidden == 0) return;
    QSignalBlocker block(this);
    m_internal = true;
    const int top = verticalScrollBar()->value();
    document()->setUndoRedoEnabled(false);
    QTextCursor start(document());
    start.insertText(m_text.left(m_hidden));      // the edit's own cursor moves along
    document()->setUndoRedoEnabled(true);
    const int hidden = m_hidden;
    m_hidden = 0;
    m_internal = false;
    // The lines on view stay on view.
    QTextCursor first(document());
    first.setPosition(hidden);
    const QTextBlock firstBlock = first.block();
    const int line = firstBlock.layout()->lineForTextPosition(hidden - firstBlock.position()).lineNumber();
    verticalScrollBar()->setValue(firstBlock.firstLineNumber() + std::max(line, 0) + top);
}

int MultiLineEdit::KeepLength() const {
    const QFontMetrics metrics(font());
    const int columns = viewport()->width() / std::max(1, metrics.averageCharWidth()) + 1;
    const int rows = viewport()->height() / std::max(1, metrics.lineSpacing()) + 1;
    return std::max(kLeast, 2 * columns * rows);
}

void MultiLineEdit::Trim() {
    // An assistive tool reads the document: all of it. A stale document gets its part on Sync.
    if (QAccessible::isActive() || m_stale) return;
    QTextDocument* doc = document();
    const int length = DocumentLength(doc);
    const int keep = KeepLength();
    if (length <= keep + kStep) return;
    const QTextCursor c = textCursor();
    const int cut = std::min(length - keep, std::min(c.anchor(), c.position()) - keep);
    if (cut <= 0) return;
    QSignalBlocker block(this);
    m_internal = true;
    doc->setUndoRedoEnabled(false);
    QTextCursor head(doc);
    head.setPosition(cut, QTextCursor::KeepAnchor);
    head.removeSelectedText();
    doc->setUndoRedoEnabled(true);
    m_hidden += cut;
    m_internal = false;
    ensureCursorVisible();
}

bool MultiLineEdit::StaysNearCaret(const QKeyEvent* event) const {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier) return false;
    const QTextCursor c = textCursor();
    const bool roomBefore = std::min(c.anchor(), c.position()) > 0;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete:
        case Qt::Key_Right:
        case Qt::Key_End:
        case Qt::Key_Down:
        case Qt::Key_PageDown: return true;
        case Qt::Key_Backspace:
        case Qt::Key_Left: return roomBefore;
        default: break;
    }
    if (event->matches(QKeySequence::Paste)) return true;  // it replaces the selection, which is on view
    const QString text = event->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
}

bool MultiLineEdit::event(QEvent* event) {
    Sync();
    return QPlainTextEdit::event(event);
}

bool MultiLineEdit::viewportEvent(QEvent* event) {
    Sync();
    return QPlainTextEdit::viewportEvent(event);
}

QVariant MultiLineEdit::inputMethodQuery(Qt::InputMethodQuery property) const {
    const_cast<MultiLineEdit*>(this)->Sync();
    return QPlainTextEdit::inputMethodQuery(property);
}

// A long text goes into the document as the part that stays before the caret; the change is told
// as the paste of all of it. Qt's paste lays out the whole text it inserts.
void MultiLineEdit::insertFromMimeData(const QMimeData* source) {
    const QString text = source != nullptr && source->hasText() ? source->text() : QString();
    const int keep = KeepLength();
    QString chars;
    if (text.size() <= keep + kStep || isReadOnly() || QAccessible::isActive() ||
        source->formats().value(0) == QLatin1String("text/markdown") || !DocumentForm(text, chars)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    Sync();
    QTextDocument* doc = document();
    const QTextCursor selection = textCursor();
    const int start = m_hidden + selection.selectionStart();
    const int end = m_hidden + selection.selectionEnd();
    const int added = static_cast<int>(chars.size());
    {
        QSignalBlocker block(this);
        m_internal = true;
        doc->setUndoRedoEnabled(false);
        QTextCursor head(doc);
        head.setPosition(selection.selectionEnd(), QTextCursor::KeepAnchor);
        head.insertText(chars.right(keep));
        doc->setUndoRedoEnabled(true);
        m_internal = false;
        setTextCursor(head);
    }
    m_text.replace(start, end - start, chars);
    m_hidden = start + added - keep;
    ensureCursorVisible();
    if (m_changeListener) m_changeListener(start, end - start, added, true);
    emit textChanged();
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    if (m_hidden > 0 && !StaysNearCaret(event)) ShowAll();
    QPlainTextEdit::keyPressEvent(event);
    Trim();
}

void MultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    QPlainTextEdit::inputMethodEvent(event);
    Trim();
}

void MultiLineEdit::mousePressEvent(QMouseEvent* event) {
    ShowAll();
    QPlainTextEdit::mousePressEvent(event);
}

void MultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    ShowAll();
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void MultiLineEdit::wheelEvent(QWheelEvent* event) {
    ShowAll();
    QPlainTextEdit::wheelEvent(event);
}

void MultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    ShowAll();
    QPlainTextEdit::contextMenuEvent(event);
}

void MultiLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    ShowAll();
    QPlainTextEdit::dragEnterEvent(event);
}

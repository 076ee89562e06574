// The multi-line edit over a window of its text. The document's changes while the window moves
// are no edits: they run with the edit's signals blocked and with undo off, which also clears
// the undo history of a text long enough to need the window.
#include "app/qt/multi_line_edit.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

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

}  // namespace

CMultiLineEdit::CMultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(document(), &QTextDocument::contentsChange, this, &CMultiLineEdit::OnContentsChange);
    // A scroll by the user may go anywhere; the edit's own scrolling stays on the window.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { ShowAll(); });
}

void CMultiLineEdit::OnContentsChange(int position, int removed, int added) {
    if (m_bInternal) return;
    QTextDocument* doc = document();
    const int before = static_cast<int>(m_strText.size()) - m_nHidden;
    const int after = DocumentLength(doc);
    // A change that reaches the end of the text can count the document's closing paragraph end
    // as removed and added again; past the text nothing changed.
    if (const int beyond = position + removed - before; beyond > 0) {
        removed -= beyond;
        added -= beyond;
    }
    const bool known = position >= 0 && removed >= 0 && added >= 0 && before - removed + added == after;
    if (known) {
        m_strText.replace(m_nHidden + position, removed, DocumentChars(doc, position, position + added));
    } else {
        m_strText.truncate(m_nHidden);
        m_strText += doc->toRawText();
    }
    if (m_fnChanged) m_fnChanged(m_nHidden + position, removed, added, known);
}

void CMultiLineEdit::SetText(const QString& text) {
    QSignalBlocker block(this);
    m_bInternal = true;
    setPlainText(text);
    m_bInternal = false;
    m_nHidden = 0;
    m_strText = document()->toRawText();
}

void CMultiLineEdit::Selection(int& start, int& end) const {
    const QTextCursor c = textCursor();
    start = m_nHidden + c.selectionStart();
    end = m_nHidden + c.selectionEnd();
}

void CMultiLineEdit::Select(int anchor, int position) {
    if (std::min(anchor, position) < m_nHidden) ShowAll();
    QSignalBlocker block(this);
    QTextCursor c = textCursor();
    c.setPosition(anchor - m_nHidden);
    c.setPosition(position - m_nHidden, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void CMultiLineEdit::Insert(const QString& text) {
    {
        QSignalBlocker block(this);
        QTextCursor c = textCursor();
        c.insertText(text);
        setTextCursor(c);
    }
    Trim();
}

void CMultiLineEdit::ShowAll() {
    if (m_nHidden == 0) return;
    QSignalBlocker block(this);
    m_bInternal = true;
    const int top = verticalScrollBar()->value();
    document()->setUndoRedoEnabled(false);
    QTextCursor start(document());
    start.insertText(m_strText.left(m_nHidden));  // the edit's own cursor moves along
    document()->setUndoRedoEnabled(true);
    const int hidden = m_nHidden;
    m_nHidden = 0;
    m_bInternal = false;
    // The lines on view stay on view.
    QTextCursor first(document());
    first.setPosition(hidden);
    const QTextBlock firstBlock = first.block();
    const int line = firstBlock.layout()->lineForTextPosition(hidden - firstBlock.position()).lineNumber();
    verticalScrollBar()->setValue(firstBlock.firstLineNumber() + std::max(line, 0) + top);
}

int CMultiLineEdit::KeepLength() const {
    const QFontMetrics metrics(font());
    const int columns = viewport()->width() / std::max(1, metrics.averageCharWidth()) + 1;
    const int rows = viewport()->height() / std::max(1, metrics.lineSpacing()) + 1;
    return std::max(kLeast, 2 * columns * rows);
}

void CMultiLineEdit::Trim() {
    if (QAccessible::isActive()) return;  // an assistive tool reads the document: all of it
    QTextDocument* doc = document();
    const int length = DocumentLength(doc);
    const int keep = KeepLength();
    if (length <= keep + kStep) return;
    const QTextCursor c = textCursor();
    const int cut = std::min(length - keep, std::min(c.anchor(), c.position()) - keep);
    if (cut <= 0) return;
    QSignalBlocker block(this);
    m_bInternal = true;
    doc->setUndoRedoEnabled(false);
    QTextCursor head(doc);
    head.setPosition(cut, QTextCursor::KeepAnchor);
    head.removeSelectedText();
    doc->setUndoRedoEnabled(true);
    m_nHidden += cut;
    m_bInternal = false;
    ensureCursorVisible();
}

bool CMultiLineEdit::StaysNearCaret(const QKeyEvent* event) const {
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
    const QString text = event->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.isPrint(); });
}

void CMultiLineEdit::keyPressEvent(QKeyEvent* event) {
    if (m_nHidden > 0 && !StaysNearCaret(event)) ShowAll();
    QPlainTextEdit::keyPressEvent(event);
    Trim();
}

void CMultiLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    QPlainTextEdit::inputMethodEvent(event);
    Trim();
}

void CMultiLineEdit::mousePressEvent(QMouseEvent* event) {
    ShowAll();
    QPlainTextEdit::mousePressEvent(event);
}

void CMultiLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    ShowAll();
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void CMultiLineEdit::wheelEvent(QWheelEvent* event) {
    ShowAll();
    QPlainTextEdit::wheelEvent(event);
}

void CMultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    ShowAll();
    QPlainTextEdit::contextMenuEvent(event);
}

void CMultiLineEdit::dragEnterEvent(QDragEnterEvent* event) {
    ShowAll();
    QPlainTextEdit::dragEnterEvent(event);
}

// Conversions between the program's texts and Qt's; see qt_text.h.
#include "app/qt/qt_text.h"

#include <algorithm>

QString ToQtText(std::string_view text, bool multiLine) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (multiLine) s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

std::string FromQtText(const QString& text, bool multiLine) {
    QString s = text;
    if (multiLine) {
        // A text document ends paragraphs with U+2029 internally; toPlainText gives "\n".
        s.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    }
    return s.toStdString();
}

int QtPosFromPort(std::string_view portText, int pos, bool multiLine) {
    size_t n = static_cast<size_t>(std::clamp<long long>(pos, 0, static_cast<long long>(portText.size())));
    // A position between "\r" and "\n" belongs after the line break, which is one character in Qt.
    if (multiLine && n > 0 && n < portText.size() && portText[n - 1] == '\r' && portText[n] == '\n') ++n;
    return static_cast<int>(ToQtText(portText.substr(0, n), multiLine).size());
}

int PortPosFromQt(const QString& qtText, int pos, bool multiLine) {
    qsizetype n = std::clamp<qsizetype>(pos, 0, qtText.size());
    return static_cast<int>(FromQtText(qtText.left(n), multiLine).size());
}

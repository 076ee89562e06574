// Texts and caret positions crossing between the program and Qt. The program holds UTF-8 bytes
// with "\r\n" between the lines of a multi-line edit; Qt holds UTF-16 with "\n". Positions are
// byte offsets on the program's side and QString indexes on Qt's.
#pragma once

#include <QString>

#include <string>
#include <string_view>

QString ToQtText(std::string_view text, bool multiLine);
std::string FromQtText(const QString& text, bool multiLine);

// Position `pos` of the program's text as an index into its Qt form (clamped to the text).
int QtPosFromPort(std::string_view portText, int pos, bool multiLine);
// Index `pos` of the Qt text as a position in the program's form.
int PortPosFromQt(const QString& qtText, int pos, bool multiLine);

// The note under the expression panel's result. Shown, it stands below the result inside the
// Result frame, which grows to hold it, and the expression box below gives up as much height;
// hidden, every control is where the template puts it, so the window looks as it always does.
#pragma once

class QtHost;
class QLabel;
class QString;

// The label's property that holds the note's whole text.
inline constexpr const char* kExpressionNoteText = "scalvaneNoteText";

// The note's whole text, which the label shows, or as much of it as the note has room for.
void SetExpressionNoteText(QLabel& note, const QString& text);

// Places the note and its neighbours for the note's current text and visibility, and tells a
// screen reader what the note says.
void ArrangeExpressionNote(QtHost& host);

// The controls' names for screen readers and tests: the controls without a label of their own by
// their role, the keys by the words for the label they show.
#pragma once

#include <QString>

#include "resources/templates/window_tables.h"

class QWidget;

// What a screen reader says for key `id` showing `label` (its '&' marks ignored).
QString KeyName(int id, const QString& label);
// Gives `control`, built from a template line (`id`, `kind`, `templateLabel`), its accessible
// name: a key the one for the label it shows, a combo box's field and list theirs beside it.
void NameControl(QWidget* control, int id, ControlKind kind, const char* templateLabel);

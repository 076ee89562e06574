// The accessible interface of the unit combo boxes (ComboWidget). Qt's own names a combo box by
// its current line on Linux and expects a label beside it to say what it is; these have no label,
// so their name is their own.
#pragma once

// Makes Qt use the interface for every ComboWidget; the first call does it, later ones nothing.
void InstallComboAccessible();

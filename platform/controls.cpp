// The radio group exchange: an integer index on one side, the checked radio on the other.
#include "platform/controls.h"

int GetRadioGroupValue(DialogPort& port, int firstId, int count) {
    for (int i = 0; i < count; ++i)
        if (port.CheckState(firstId + i) != 0) return i;
    return -1;
}

void SetRadioGroupValue(DialogPort& port, int firstId, int count, int value) {
    for (int i = 0; i < count; ++i) port.SetCheckState(firstId + i, i == value ? 1 : 0);
}

// Event tables: each panel of the window lists the notifications it handles as rows of its own,
// and the dialog chains the panels' tables. A row names one control (or a range of them, whose
// handler is told which one) and the member that handles it.
#pragma once

#include <span>

#include "platform/port.h"

template <class Owner>
struct EventRow {
    Notify code;
    int first;
    int last;
    void (Owner::*handler)();
    void (Owner::*rangeHandler)(int);
};

template <class Owner>
constexpr EventRow<Owner> OnEvent(Notify code, int id, void (Owner::*handler)()) {
    return {code, id, id, handler, nullptr};
}

template <class Owner>
constexpr EventRow<Owner> OnClickedRange(int first, int last, void (Owner::*handler)(int)) {
    return {Notify::Clicked, first, last, nullptr, handler};
}

// Calls the handler of the first row that matches; false when no row does.
template <class Owner>
bool RouteEvent(Owner& owner, std::span<const EventRow<Owner>> table, int control, Notify code) {
    for (const EventRow<Owner>& row : table) {
        if (row.code != code || control < row.first || control > row.last) continue;
        if (row.handler != nullptr)
            (owner.*row.handler)();
        else
            (owner.*row.rangeHandler)(control);
        return true;
    }
    return false;
}

// What a program adds to the main window beyond its template: entries of the window's context
// menu and keys taken before any control sees them. The host asks for them as it needs them, so
// whatever they open costs nothing until it is first used.
#pragma once

class QKeyEvent;
class QMenu;

class WindowAdditions {
public:
    virtual ~WindowAdditions() = default;
    // Adds entries to the window's context menu as it opens, ahead of the system menu items.
    virtual void AddMenuItems(QMenu& menu) = 0;
    // A key pressed anywhere in the window, at its first stop; true when it is taken.
    virtual bool TakeKey(const QKeyEvent& key) = 0;
};

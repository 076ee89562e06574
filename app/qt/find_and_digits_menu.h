// The main window's additions beyond its template: "Find a unit..." (also Ctrl+F anywhere in the
// window), which opens the find box over the units panel, and the "Digits shown" choice, which
// the dialog core applies and stores. The find box is built when it is first opened.
#pragma once

#include "app/qt/window_additions.h"

class QtHost;
class MainDialog;
class UnitFindBox;

class FindAndDigitsMenu : public WindowAdditions {
public:
    // Installs itself on host, for the dialog that host runs, until it is destroyed.
    FindAndDigitsMenu(QtHost& host, MainDialog& dialog);
    ~FindAndDigitsMenu() override;
    FindAndDigitsMenu(const FindAndDigitsMenu&) = delete;
    FindAndDigitsMenu& operator=(const FindAndDigitsMenu&) = delete;

    void AddMenuItems(QMenu& menu) override;
    bool TakeKey(const QKeyEvent& key) override;

    void OpenFindBox();
    UnitFindBox* FindBox() const { return m_findBox; }    // nullptr until first opened

private:
    QtHost& m_host;
    MainDialog& m_dialog;
    UnitFindBox* m_findBox = nullptr;    // a child of the host's window, which outlives this
};

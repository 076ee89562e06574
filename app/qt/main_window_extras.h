// The main window's additions beyond its template: "Find a unit..." (also Ctrl+F anywhere in the
// window), which opens the find box over the units panel, and the "Digits shown" choice, which
// the dialog core applies and stores. The find box is built when it is first opened.
#pragma once

#include "app/qt/window_extras.h"

class CQtHost;
class CScalvaneDlg;
class CUnitFindBox;

class CMainWindowExtras : public CWindowExtras {
public:
    // Installs itself on host, for the dialog that host runs, until it is destroyed.
    CMainWindowExtras(CQtHost& host, CScalvaneDlg& dialog);
    ~CMainWindowExtras() override;
    CMainWindowExtras(const CMainWindowExtras&) = delete;
    CMainWindowExtras& operator=(const CMainWindowExtras&) = delete;

    void AddMenuItems(QMenu& menu) override;
    bool TakeKey(const QKeyEvent& key) override;

    void OpenFindBox();
    CUnitFindBox* FindBox() const { return m_pFindBox; }  // nullptr until first opened

private:
    CQtHost& m_host;
    CScalvaneDlg& m_dialog;
    CUnitFindBox* m_pFindBox = nullptr;  // a child of the host's window, which outlives this
};

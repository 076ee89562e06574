// The units panel: loads the catalogue into the category table and list box 1049, and handles
// the events of its controls (1049, 1001-1004) by handing them to the current category object.
// It owns nothing but its control bindings and the data-file reader's state.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/port.h"
#include "units/category_table.h"

class CUnitsPanel {
public:
    CUnitsPanel(CDialogPort& port, CCategoryTable& table);
    ~CUnitsPanel();
    CUnitsPanel(const CUnitsPanel&) = delete;
    CUnitsPanel& operator=(const CUnitsPanel&) = delete;

    // The panel's start-up step: loads the catalogue (appending the constant definitions to
    // constants) and shows its first category.
    void OnInitDialog(std::string& constants);
    // Hands a notification of the panel's controls to its handler; false for any other control.
    bool OnNotify(int control, Notify code);

    // Fills the table and list box 1049 and appends the constant definitions to constants
    // (the dialog empties it first); selects line 0.
    void LoadCatalogue(std::string& constants);
    // The handlers of the event table; each pair is one rule for both sides.
    void OnSelchangeCategory();
    void OnSelchangeFromUnit() { OnSelchangeUnit(Side::From); }
    void OnSelchangeToUnit() { OnSelchangeUnit(Side::To); }
    void OnEditchangeFromUnit() { OnEditchangeUnit(Side::From); }
    void OnEditchangeToUnit() { OnEditchangeUnit(Side::To); }
    void OnChangeFromValue() { OnChangeValue(Side::From); }
    void OnChangeToValue() { OnChangeValue(Side::To); }
    void OnDestroy();  // releases the category objects (the dialog calls it after default processing)

    // True when the category text of this number was found and parsed into category. Built-in
    // texts first, then the data file.
    bool LoadCategory(int number, std::string& name, std::unique_ptr<CCategory>& category, std::string& constants);
    // The next category text of the data file; empty when there is none (no file, or its end).
    std::string ReadDataFileCategory();

    std::string m_strDataFile = "Scalvane.Dat";  // opened relative to the current directory

    // Data-file reader state, kept between calls.
    std::FILE* m_pDataFile = nullptr;
    bool m_bDataFileOpened = false;
    char m_cLookAhead1 = 0;  // the first two characters of the line after the text read so far
    char m_cLookAhead2 = 0;

private:
    void OnSelchangeUnit(Side side);
    void OnEditchangeUnit(Side side);
    void OnChangeValue(Side side);
    CComboBox& UnitCombo(Side side) { return side == Side::From ? m_comboFromUnit : m_comboToUnit; }
    CEdit& ValueEdit(Side side) { return side == Side::From ? m_editFromValue : m_editToValue; }
    int ReadDataFileChar();  // a byte, "\r\n" read as "\n"; EOF at the end
    int ReadLookAhead();     // how many of the two characters were read before the end of the file
    void CloseDataFile();

    CDialogPort& m_port;
    CCategoryTable& m_table;
    CListBox m_listCategory;    // 1049
    CComboBox m_comboFromUnit;  // 1001
    CComboBox m_comboToUnit;    // 1002
    CEdit m_editFromValue;      // 1003
    CEdit m_editToValue;        // 1004
};

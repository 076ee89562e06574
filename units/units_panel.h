// The units panel: loads the catalogue into the category table and list box 1049, and handles
// the events of its controls (1049, 1001-1004) by handing them to the current category object.
// It owns nothing but its control bindings and the data-file reader's state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/port.h"
#include "units/category_table.h"
#include "units/data_file.h"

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
    // (the dialog empties it first); selects line 0. Running out of memory part-way leaves the
    // built-in catalogue alone, as if there were no data file.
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
    // The next category text of the data file, valid until the next call; empty when there is
    // none (no file, an unreadable one, its end, or a text over the size limit).
    std::string_view ReadDataFileCategory();

    // The data file to read; empty for none. The programs set the one they found; the bare name
    // is the current directory's.
    std::string m_strDataFile = "Scalvane.Dat";

    // Data-file reader state, kept between calls: the file's bytes while they are being read.
    std::unique_ptr<CDataFileText> m_pDataFile;
    bool m_bDataFileOpened = false;

    // What the last load made of the data file, for those who ask which file was loaded.
    DataFileStatus m_nDataFileStatus = DataFileStatus::None;
    std::string m_strDataFileProblem;  // why an existing file was not read, or where reading stopped
    int32_t m_nDataFileCategories = 0;  // categories it added
    bool m_bOutOfMemory = false;        // the last load ran out of memory and fell back

private:
    void OnSelchangeUnit(Side side);
    void OnEditchangeUnit(Side side);
    void OnChangeValue(Side side);
    CComboBox& UnitCombo(Side side) { return side == Side::From ? m_comboFromUnit : m_comboToUnit; }
    CEdit& ValueEdit(Side side) { return side == Side::From ? m_editFromValue : m_editToValue; }
    void LoadCategories(std::string& constants);
    void CloseDataFile();

    CDialogPort& m_port;
    CCategoryTable& m_table;
    CListBox m_listCategory;    // 1049
    CComboBox m_comboFromUnit;  // 1001
    CComboBox m_comboToUnit;    // 1002
    CEdit m_editFromValue;      // 1003
    CEdit m_editToValue;        // 1004
};

// The units panel: shows the category table in its controls (the category list IDC_CATEGORY_LIST,
// the unit boxes IDC_FROM_UNIT and IDC_TO_UNIT, the value edits IDC_FROM_VALUE and IDC_TO_VALUE)
// and adapts their events to the units core: it reads the edits, calls the catalogue loader and
// the converter, and writes back through guarded writes. It owns its control bindings and the
// catalogue loader, nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controls.h"
#include "platform/port.h"
#include "units/catalogue_loader.h"
#include "units/category_table.h"

class CConstantCategory;
class CUnitCategory;

class CUnitsPanel {
public:
    CUnitsPanel(CDialogPort& port, CCategoryTable& table);
    CUnitsPanel(const CUnitsPanel&) = delete;
    CUnitsPanel& operator=(const CUnitsPanel&) = delete;

    // The panel's start-up step: loads the catalogue (appending the constant definitions to
    // constants) and shows its first category.
    void OnInitDialog(std::string& constants);
    // Hands a notification of the panel's controls to its handler; false for any other control.
    bool OnNotify(int control, Notify code);

    // Loads the catalogue into the table and the category list, and appends the constant
    // definitions to constants (the dialog empties it first); selects line 0.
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

    // Picks as the user would, each pick with the notification a user's pick sends: the line of
    // category `category` in the category list, then line `from` of the from box, then line `to`
    // of the to box (a unit, or a constant under the heading picked in the from box). -1 leaves
    // a box as the category has it; a line the box does not have is not picked.
    void Pick(int32_t category, int32_t from, int32_t to);

    // Significant digits of every number the panel shows (6, 10 or 15; 6 unless set). Setting
    // them converts every category's converted side again and shows the current category anew.
    int Digits() const { return m_nDigits; }
    void SetDigits(int digits);

    // The catalogue's loader: the data file to read (set it before start-up) and what the last
    // load made of it.
    CCatalogueLoader& Loader() { return m_loader; }
    const CatalogueReport& Report() const { return m_loader.Report(); }
    // Whether a value edit's change guard is left set (a write whose notification never came).
    bool AnyChangeGuardSet() const { return m_editFromValue.ChangeGuardSet() || m_editToValue.ChangeGuardSet(); }

private:
    void OnSelchangeUnit(Side side);
    void OnEditchangeUnit(Side side);
    void OnChangeValue(Side side);
    CComboBox& UnitCombo(Side side) { return side == Side::From ? m_comboFromUnit : m_comboToUnit; }
    CGuardedEdit& ValueEdit(Side side) { return side == Side::From ? m_editFromValue : m_editToValue; }

    // Showing a category: its lists, selections and stored value texts; no conversion runs.
    void FillUnits(const CUnitCategory& units);
    void FillConstants(const CConstantCategory& constants);
    // The user typed into a unit box: the name of its unit, heading or constant is the text.
    void RenameUnit(CUnitCategory& units, Side side);
    void RenameItem(CConstantCategory& constants, Side side);

    CDialogPort& m_port;
    CCategoryTable& m_table;
    CCatalogueLoader m_loader;
    CListBox m_listCategory;        // IDC_CATEGORY_LIST
    CComboBox m_comboFromUnit;      // IDC_FROM_UNIT
    CComboBox m_comboToUnit;        // IDC_TO_UNIT
    CGuardedEdit m_editFromValue;   // IDC_FROM_VALUE
    CGuardedEdit m_editToValue;     // IDC_TO_VALUE
    int m_nDigits = 6;
};

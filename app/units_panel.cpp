// The units panel's handlers. Each switches on the current category's kind, shows the category in
// the controls, and hands the values to the converter.
#include "app/units_panel.h"

#include "platform/event_table.h"
#include "units/constant_category.h"
#include "units/converter.h"
#include "units/unit_category.h"

namespace {

// The panel's rows of the window's event table, in the order the dialog matches them.
constexpr EventRow<CUnitsPanel> kUnitsEvents[] = {
    OnEvent(Notify::SelChange, IDC_FROM_UNIT, &CUnitsPanel::OnSelchangeFromUnit),
    OnEvent(Notify::SelChange, IDC_TO_UNIT, &CUnitsPanel::OnSelchangeToUnit),
    OnEvent(Notify::EditChange, IDC_TO_UNIT, &CUnitsPanel::OnEditchangeToUnit),
    OnEvent(Notify::TextChanged, IDC_TO_VALUE, &CUnitsPanel::OnChangeToValue),
    OnEvent(Notify::EditChange, IDC_FROM_UNIT, &CUnitsPanel::OnEditchangeFromUnit),
    OnEvent(Notify::TextChanged, IDC_FROM_VALUE, &CUnitsPanel::OnChangeFromValue),
    OnEvent(Notify::SelChange, IDC_CATEGORY_LIST, &CUnitsPanel::OnSelchangeCategory),
};

CConstantCategory* AsConstants(CCategory* category) { return static_cast<CConstantCategory*>(category); }
CUnitCategory* AsUnits(CCategory* category) { return static_cast<CUnitCategory*>(category); }  // both unit kinds

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

CUnitsPanel::CUnitsPanel(CDialogPort& port, CCategoryTable& table)
    : m_port(port),
      m_table(table),
      m_loader(table.GetEngine(), [&port](int id) { return port.LoadString(id); }),
      m_listCategory(&port, IDC_CATEGORY_LIST),
      m_comboFromUnit(&port, IDC_FROM_UNIT),
      m_comboToUnit(&port, IDC_TO_UNIT),
      m_editFromValue(&port, IDC_FROM_VALUE),
      m_editToValue(&port, IDC_TO_VALUE) {}

void CUnitsPanel::OnInitDialog(std::string& constants) {
    LoadCatalogue(constants);
    OnSelchangeCategory();  // selecting line 0 by program sent no notification
}

bool CUnitsPanel::OnNotify(int control, Notify code) {
    return RouteEvent<CUnitsPanel>(*this, kUnitsEvents, control, code);
}

void CUnitsPanel::LoadCatalogue(std::string& constants) {
    m_listCategory.ResetContent();
    m_loader.Load(m_table, constants, [this](const CCategoryTable& table) {
        m_listCategory.ResetContent();
        for (int32_t row = 0; row < table.Count(); ++row) m_listCategory.AddString(table.ShownName(row));  // line i is row i
        m_listCategory.SetCurSel(0);
    });
}

// --- showing a category ---

void CUnitsPanel::FillUnits(const CUnitCategory& units) {
    m_comboFromUnit.ResetContent();
    m_comboToUnit.ResetContent();
    for (size_t i = 0; i < units.m_aItems.size(); ++i) {
        const std::string name = units.ShownItem(i);
        m_comboFromUnit.AddString(name);
        m_comboToUnit.AddString(name);
    }
    m_comboFromUnit.SetCurSel(units.m_nFrom);
    m_comboToUnit.SetCurSel(units.m_nTo);
    m_editFromValue.GuardedSetWindowText(units.m_strFromValue);
    m_editToValue.GuardedSetWindowText(units.m_strToValue);
    m_editFromValue.ShowWindow(true);
}

// Headings in the from box, the selected heading's constants in the to box, the selected
// constant's value text in the to value edit.
void CUnitsPanel::FillConstants(const CConstantCategory& constants) {
    m_comboFromUnit.ResetContent();
    for (size_t h = 0; h < constants.m_aHeadings.size(); ++h) m_comboFromUnit.AddString(constants.ShownHeading(h));
    m_comboFromUnit.SetCurSel(constants.m_nFrom);

    // A selection outside the headings shows no constants.
    m_comboToUnit.ResetContent();
    for (const std::string& name : constants.ShownConstantNames(constants.m_nFrom)) m_comboToUnit.AddString(name);
    m_comboToUnit.SetCurSel(constants.m_nTo);

    const int32_t item = constants.SelectedItem();
    m_editToValue.GuardedSetWindowText(item >= 0 ? constants.ShownValue(item, m_nDigits) : std::string());

    m_editFromValue.ShowWindow(false);
    m_comboFromUnit.ShowWindow(true);
    m_comboToUnit.ShowWindow(true);
    m_editToValue.ShowWindow(true);
}

void CUnitsPanel::RenameUnit(CUnitCategory& units, Side side) {
    const int32_t i = units.Unit(side);
    if (!units.HasUnit(i)) return;  // no units: nothing to rename, the field keeps what was typed
    CComboBox& typedInto = UnitCombo(side);
    std::string text = typedInto.GetWindowTextBuffer();
    units.SetTypedItem(static_cast<size_t>(i), text);
    // Rebuilding the line selects the whole field; the caret goes back where the typing left it.
    int caretStart = 0, caretEnd = 0;
    typedInto.GetEditSel(caretStart, caretEnd);

    // Both lists show the same units; a list keeps its own selection unless it shows this unit.
    // The other list's field, when it shows the unit too, gets its caret after the last character.
    const bool same = units.m_nFrom == units.m_nTo;
    for (Side list : {Side::From, Side::To}) {
        CComboBox& combo = UnitCombo(list);
        combo.DeleteString(i);
        combo.InsertString(i, text);
        if (list != side && !same) continue;
        combo.SetCurSel(i);
        if (list == side)
            combo.SetEditSel(caretStart, caretEnd);
        else
            combo.SetEditSel(Length(text), Length(text));
    }
}

void CUnitsPanel::RenameItem(CConstantCategory& constants, Side side) {
    CComboBox& combo = UnitCombo(side);
    const int32_t line = side == Side::From ? constants.m_nFrom : constants.m_nTo;
    // The typed text against the name as shown: typing what is shown changes nothing.
    const bool heading = side == Side::From;
    const int32_t at = heading ? constants.m_nFrom : constants.SelectedItem();
    if (at < 0 || (heading && static_cast<size_t>(at) >= constants.m_aHeadings.size())) return;
    const size_t i = static_cast<size_t>(at);

    std::string text = combo.GetWindowTextBuffer();
    if (text == (heading ? constants.ShownHeading(i) : constants.ShownItem(i))) return;
    if (heading)
        constants.SetTypedHeading(i, text);
    else
        constants.SetTypedItem(i, text);
    int caretStart = 0, caretEnd = 0;
    combo.GetEditSel(caretStart, caretEnd);
    combo.DeleteString(line);
    combo.InsertString(line, text);
    combo.SetCurSel(line);
    combo.SetEditSel(caretStart, caretEnd);
}

// --- handlers ---

void CUnitsPanel::OnSelchangeCategory() {
    int line = m_listCategory.GetCurSel();
    if (line < 0 || line >= m_table.Count()) return;
    m_table.SetCurrentIndex(line);
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList)
        FillConstants(*AsConstants(category));
    else
        FillUnits(*AsUnits(category));
}

// A new unit keeps the other side's value and recomputes this side; a new heading starts at
// its first constant.
void CUnitsPanel::OnSelchangeUnit(Side side) {
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    int line = UnitCombo(side).GetCurSel();
    if (side == Side::From)
        category->SetSelection(line, category->m_nKind == ConstantList ? 0 : -1);
    else
        category->SetSelection(-1, line);
    if (category->m_nKind == ConstantList)
        FillConstants(*AsConstants(category));
    else
        ValueEdit(side).GuardedSetWindowText(Recompute(m_table.GetEngine(), *AsUnits(category), side, m_nDigits).text);
}

void CUnitsPanel::OnEditchangeUnit(Side side) {
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList)
        RenameItem(*AsConstants(category), side);
    else
        RenameUnit(*AsUnits(category), side);
}

// A typed value converts to the other side at once; the constants' value edit keeps what is typed
// as the selected constant's text (the from value edit is hidden for constants).
void CUnitsPanel::OnChangeValue(Side side) {
    if (ValueEdit(side).TestAndClearChangeGuard()) return;  // the program's own write
    const std::string text = ValueLine(ValueEdit(side).GetWindowText());
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList) {
        if (side == Side::To) AsConstants(category)->SetValueText(text);
        return;
    }
    ValueEdit(OtherSide(side))
        .GuardedSetWindowText(TakeTypedValue(m_table.GetEngine(), *AsUnits(category), side, text, m_nDigits).text);
}

// --- picks and digits ---

void CUnitsPanel::Pick(int32_t category, int32_t from, int32_t to) {
    if (category < 0 || category >= m_listCategory.GetCount()) return;
    m_listCategory.SetCurSel(category);
    OnSelchangeCategory();
    if (from >= 0 && from < m_comboFromUnit.GetCount()) {
        m_comboFromUnit.SetCurSel(from);
        OnSelchangeFromUnit();
    }
    if (to >= 0 && to < m_comboToUnit.GetCount()) {
        m_comboToUnit.SetCurSel(to);
        OnSelchangeToUnit();
    }
}

void CUnitsPanel::SetDigits(int digits) {
    m_nDigits = digits;
    for (int32_t row = 0; row < m_table.Count(); ++row) {
        CCategory* category = m_table.Row(row);
        if (category == nullptr || category->m_nKind == ConstantList) continue;
        CUnitCategory& units = *AsUnits(category);
        if (!units.m_converted) continue;
        const Side side = *units.m_converted;
        const Conversion conversion = Recompute(m_table.GetEngine(), units, side, m_nDigits);
        if (category == m_table.CurrentRow()) ValueEdit(side).GuardedSetWindowText(conversion.text);
    }
    CCategory* current = m_table.CurrentRow();
    if (current != nullptr && current->m_nKind == ConstantList) FillConstants(*AsConstants(current));
}

void CUnitsPanel::OnDestroy() { m_table.ReleaseAll(); }

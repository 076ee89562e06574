// The units panel's handlers. Each switches on the current category's kind, shows the category in
// the controls, and hands the values to the converter.
#include "app/units_panel.h"

#include "platform/event_table.h"
#include "units/constant_category.h"
#include "units/converter.h"
#include "units/unit_category.h"

namespace {

// The panel's rows of the window's event table, in the order the dialog matches them.
constexpr EventRow<UnitsPanel> kUnitsEvents[] = {
    OnEvent(Notify::LinePicked, IDC_FROM_UNIT, &UnitsPanel::OnFromUnitPicked),
    OnEvent(Notify::LinePicked, IDC_TO_UNIT, &UnitsPanel::OnToUnitPicked),
    OnEvent(Notify::FieldTyped, IDC_TO_UNIT, &UnitsPanel::OnToUnitTyped),
    OnEvent(Notify::TextChanged, IDC_TO_VALUE, &UnitsPanel::OnToValueChanged),
    OnEvent(Notify::FieldTyped, IDC_FROM_UNIT, &UnitsPanel::OnFromUnitTyped),
    OnEvent(Notify::TextChanged, IDC_FROM_VALUE, &UnitsPanel::OnFromValueChanged),
    OnEvent(Notify::LinePicked, IDC_CATEGORY_LIST, &UnitsPanel::OnCategoryPicked),
};

ConstantCategory* AsConstants(Category* category) { return static_cast<ConstantCategory*>(category); }
UnitCategory* AsUnits(Category* category) { return static_cast<UnitCategory*>(category); }     // both unit kinds

int Length(const std::string& text) { return static_cast<int>(text.size()); }

}  // namespace

UnitsPanel::UnitsPanel(DialogPort& port, CategoryTable& table)
    : m_port(port),
      m_table(table),
      m_loader(table.GetEngine(), [&port](int id) { return port.ResourceText(id); }),
      m_listCategory(&port, IDC_CATEGORY_LIST),
      m_comboFromUnit(&port, IDC_FROM_UNIT),
      m_comboToUnit(&port, IDC_TO_UNIT),
      m_editFromValue(&port, IDC_FROM_VALUE),
      m_editToValue(&port, IDC_TO_VALUE) {}

void UnitsPanel::OnControlsReady(std::string& constants) {
    LoadCatalogue(constants);
    OnCategoryPicked();     // selecting line 0 by program sent no notification
}

bool UnitsPanel::OnNotify(int control, Notify code) {
    return RouteEvent<UnitsPanel>(*this, kUnitsEvents, control, code);
}

void UnitsPanel::LoadCatalogue(std::string& constants) {
    m_listCategory.ClearLines();
    m_loader.Load(m_table, constants, [this](const CategoryTable& table) {
        m_listCategory.ClearLines();
        for (int32_t row = 0; row < table.Count(); ++row) m_listCategory.AddLine(table.ShownName(row));    // line i is row i
        m_listCategory.SelectLine(0);
        ResetStates();
    });
}

void UnitsPanel::ResetStates() {
    m_states.assign(static_cast<size_t>(m_table.Count()), PanelState{});
    for (int32_t row = 0; row < m_table.Count(); ++row) {
        const Category* category = m_table.Row(row);
        if (category == nullptr || category->m_kind == ConstantList) continue;
        const UnitCategory& units = *static_cast<const UnitCategory*>(category);
        PanelState& state = m_states[static_cast<size_t>(row)];
        state.m_from = state.m_to = units.m_defaultUnit;
        state.m_fromValue = state.m_toValue = StartValue(units);
    }
}

const PanelState* UnitsPanel::State(int32_t row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_states.size()) return nullptr;
    return &m_states[static_cast<size_t>(row)];
}

int32_t UnitsPanel::SelectedItem(const ConstantCategory& constants, const PanelState& state) {
    return constants.ItemOf(state.m_from, state.m_to);
}

// --- showing a category ---

void UnitsPanel::FillUnits(const UnitCategory& units, const PanelState& state) {
    m_comboFromUnit.ClearLines();
    m_comboToUnit.ClearLines();
    for (size_t i = 0; i < units.m_items.size(); ++i) {
        const std::string name = units.ShownItem(i);
        m_comboFromUnit.AddLine(name);
        m_comboToUnit.AddLine(name);
    }
    m_comboFromUnit.SelectLine(state.m_from);
    m_comboToUnit.SelectLine(state.m_to);
    m_editFromValue.GuardedSetText(state.m_fromValue);
    m_editToValue.GuardedSetText(state.m_toValue);
    m_editFromValue.Show(true);
}

// Headings in the from box, the selected heading's constants in the to box, the selected
// constant's value text in the to value edit.
void UnitsPanel::FillConstants(const ConstantCategory& constants, const PanelState& state) {
    m_comboFromUnit.ClearLines();
    for (size_t h = 0; h < constants.m_headings.size(); ++h) m_comboFromUnit.AddLine(constants.ShownHeading(h));
    m_comboFromUnit.SelectLine(state.m_from);

    // A selection outside the headings shows no constants.
    m_comboToUnit.ClearLines();
    for (const std::string& name : constants.ShownConstantNames(state.m_from)) m_comboToUnit.AddLine(name);
    m_comboToUnit.SelectLine(state.m_to);

    const int32_t item = SelectedItem(constants, state);
    m_editToValue.GuardedSetText(item >= 0 ? constants.ShownValue(item, m_digits) : std::string());

    m_editFromValue.Show(false);
    m_comboFromUnit.Show(true);
    m_comboToUnit.Show(true);
    m_editToValue.Show(true);
}

void UnitsPanel::RenameUnit(UnitCategory& units, const PanelState& state, Side side) {
    const int32_t i = state.Unit(side);
    if (!units.HasUnit(i)) return;  // no units: nothing to rename, the field keeps what was typed
    ComboBoxControl& typedInto = UnitCombo(side);
    std::string text = typedInto.LimitedFieldText();
    units.SetTypedItem(static_cast<size_t>(i), text);
    // Rebuilding the line selects the whole field; the caret goes back where the typing left it.
    int caretStart = 0, caretEnd = 0;
    typedInto.GetFieldSelection(caretStart, caretEnd);

    // Both lists show the same units; a list keeps its own selection unless it shows this unit.
    // The other list's field, when it shows the unit too, gets its caret after the last character.
    const bool same = state.m_from == state.m_to;
    for (Side list : {Side::From, Side::To}) {
        ComboBoxControl& combo = UnitCombo(list);
        combo.DeleteLine(i);
        combo.InsertLine(i, text);
        if (list != side && !same) continue;
        combo.SelectLine(i);
        if (list == side)
            combo.SelectFieldText(caretStart, caretEnd);
        else
            combo.SelectFieldText(Length(text), Length(text));
    }
}

void UnitsPanel::RenameItem(ConstantCategory& constants, const PanelState& state, Side side) {
    ComboBoxControl& combo = UnitCombo(side);
    const int32_t line = state.Unit(side);
    // The typed text against the name as shown: typing what is shown changes nothing.
    const bool heading = side == Side::From;
    const int32_t at = heading ? state.m_from : SelectedItem(constants, state);
    if (at < 0 || (heading && static_cast<size_t>(at) >= constants.m_headings.size())) return;
    const size_t i = static_cast<size_t>(at);

    std::string text = combo.LimitedFieldText();
    if (text == (heading ? constants.ShownHeading(i) : constants.ShownItem(i))) return;
    if (heading)
        constants.SetTypedHeading(i, text);
    else
        constants.SetTypedItem(i, text);
    int caretStart = 0, caretEnd = 0;
    combo.GetFieldSelection(caretStart, caretEnd);
    combo.DeleteLine(line);
    combo.InsertLine(line, text);
    combo.SelectLine(line);
    combo.SelectFieldText(caretStart, caretEnd);
}

// --- handlers ---

void UnitsPanel::OnCategoryPicked() {
    int line = m_listCategory.SelectedLine();
    if (line < 0 || line >= m_table.Count()) return;
    m_table.SetCurrentIndex(line);
    Category* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_kind == ConstantList)
        FillConstants(*AsConstants(category), CurrentState());
    else
        FillUnits(*AsUnits(category), CurrentState());
}

// A new unit keeps the other side's value and recomputes this side; a new heading starts at
// its first constant.
void UnitsPanel::OnUnitPicked(Side side) {
    Category* category = m_table.CurrentRow();
    if (category == nullptr) return;
    PanelState& state = CurrentState();
    const int line = UnitCombo(side).SelectedLine();
    // A box without a selection leaves the side as it was.
    if (line != -1) (side == Side::From ? state.m_from : state.m_to) = line;
    if (category->m_kind == ConstantList) {
        if (side == Side::From) state.m_to = 0;
        FillConstants(*AsConstants(category), state);
    } else {
        ValueEdit(side).GuardedSetText(Recompute(*AsUnits(category), state, side).text);
    }
}

void UnitsPanel::OnUnitTyped(Side side) {
    Category* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_kind == ConstantList)
        RenameItem(*AsConstants(category), CurrentState(), side);
    else
        RenameUnit(*AsUnits(category), CurrentState(), side);
}

// A typed value converts to the other side at once; the constants' value edit keeps what is typed
// as the selected constant's text (the from value edit is hidden for constants).
void UnitsPanel::OnValueChanged(Side side) {
    if (ValueEdit(side).TestAndClearChangeGuard()) return;  // the program's own write
    const std::string text = ValueLine(ValueEdit(side).Text());
    Category* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_kind == ConstantList) {
        ConstantCategory& constants = *AsConstants(category);
        if (side == Side::To) constants.SetValueText(SelectedItem(constants, CurrentState()), text);
        return;
    }
    ValueEdit(OtherSide(side)).GuardedSetText(TakeTypedValue(*AsUnits(category), CurrentState(), side, text).text);
}

// --- the value texts ---

namespace {

// The target keeps the conversion's text and becomes the converted side; a conversion that keeps
// nothing leaves the two texts unrelated.
void Keep(PanelState& state, Side target, const Conversion& conversion) {
    if (conversion.stores) state.SetValue(target, conversion.text);
    state.m_converted = conversion.stores ? std::optional<Side>(target) : std::nullopt;
}

}  // namespace

Conversion UnitsPanel::Recompute(const UnitCategory& units, PanelState& state, Side target) {
    const Side source = OtherSide(target);
    Conversion conversion = ConvertValue(m_table.GetEngine(), units, state.Unit(source), state.Unit(target),
                                    state.Value(source), Occasion::UnitPicked, m_digits);
    Keep(state, target, conversion);
    return conversion;
}

Conversion UnitsPanel::TakeTypedValue(const UnitCategory& units, PanelState& state, Side edited,
                                       const std::string& typed) {
    const Side target = OtherSide(edited);
    state.SetValue(edited, typed);
    Conversion conversion = ConvertValue(m_table.GetEngine(), units, state.Unit(edited), state.Unit(target), typed,
                                    Occasion::Typed, m_digits);
    Keep(state, target, conversion);
    return conversion;
}

// --- picks and digits ---

void UnitsPanel::Pick(int32_t category, int32_t from, int32_t to) {
    if (category < 0 || category >= m_listCategory.LineCount()) return;
    m_listCategory.SelectLine(category);
    OnCategoryPicked();
    if (from >= 0 && from < m_comboFromUnit.LineCount()) {
        m_comboFromUnit.SelectLine(from);
        OnFromUnitPicked();
    }
    if (to >= 0 && to < m_comboToUnit.LineCount()) {
        m_comboToUnit.SelectLine(to);
        OnToUnitPicked();
    }
}

void UnitsPanel::SetDigits(int digits) {
    m_digits = digits;
    for (int32_t row = 0; row < m_table.Count(); ++row) {
        Category* category = m_table.Row(row);
        if (category == nullptr || category->m_kind == ConstantList) continue;
        PanelState& state = m_states[static_cast<size_t>(row)];
        if (!state.m_converted) continue;
        const Side side = *state.m_converted;
        const Conversion conversion = Recompute(*AsUnits(category), state, side);
        if (category == m_table.CurrentRow()) ValueEdit(side).GuardedSetText(conversion.text);
    }
    Category* current = m_table.CurrentRow();
    if (current != nullptr && current->m_kind == ConstantList) FillConstants(*AsConstants(current), CurrentState());
}

void UnitsPanel::OnDestroy() {
    m_table.ReleaseAll();
    m_states.clear();
}

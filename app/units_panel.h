// The units panel: shows the category table in its controls (the category list IDC_CATEGORY_LIST,
// the unit boxes IDC_FROM_UNIT and IDC_TO_UNIT, the value edits IDC_FROM_VALUE and IDC_TO_VALUE)
// and adapts their events to the units core: it reads the edits, calls the catalogue loader and
// the converter, and writes back through guarded writes. It owns its control bindings, the
// catalogue loader and what it selects and shows of each category; the core holds values only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/port.h"
#include "units/catalogue_loader.h"
#include "units/category_table.h"

class ConstantCategory;
class UnitCategory;
struct Conversion;

// The two sides of the units panel: the from unit with its value (IDC_FROM_UNIT, IDC_FROM_VALUE)
// and the to unit with its value (IDC_TO_UNIT, IDC_TO_VALUE). A conversion is named by the side it
// writes.
enum class Side { From, To };
inline Side OtherSide(Side side) { return side == Side::From ? Side::To : Side::From; }

// What the panel keeps of one category while another is shown. For units: the unit selected on
// each side and the value text each side keeps; for constants: the heading (m_from) and the line
// of its constant under it (m_to).
struct PanelState {
    int32_t m_from = 0;
    int32_t m_to = 0;
    std::string m_fromValue;
    std::string m_toValue;
    // The side whose text is the conversion of the other side's, so that it can be converted
    // again at other digits; none while the two texts are unrelated (the start texts).
    std::optional<Side> m_converted;

    int32_t Unit(Side side) const { return side == Side::From ? m_from : m_to; }
    const std::string& Value(Side side) const { return side == Side::From ? m_fromValue : m_toValue; }
    void SetValue(Side side, const std::string& text) { (side == Side::From ? m_fromValue : m_toValue) = text; }
};

class UnitsPanel {
public:
    UnitsPanel(DialogPort& port, CategoryTable& table);
    UnitsPanel(const UnitsPanel&) = delete;
    UnitsPanel& operator=(const UnitsPanel&) = delete;

    // The panel's start-up step: loads the catalogue (appending the constant definitions to
    // constants) and shows its first category.
    void OnControlsReady(std::string& constants);
    // Hands a notification of the panel's controls to its handler; false for any other control.
    bool OnNotify(int control, Notify code);

    // Loads the catalogue into the table and the category list, and appends the constant
    // definitions to constants (the dialog empties it first); selects line 0.
    void LoadCatalogue(std::string& constants);
    // The handlers of the event table; each pair is one rule for both sides.
    void OnCategoryPicked();
    void OnFromUnitPicked() { OnUnitPicked(Side::From); }
    void OnToUnitPicked() { OnUnitPicked(Side::To); }
    void OnFromUnitTyped() { OnUnitTyped(Side::From); }
    void OnToUnitTyped() { OnUnitTyped(Side::To); }
    void OnFromValueChanged() { OnValueChanged(Side::From); }
    void OnToValueChanged() { OnValueChanged(Side::To); }
    void OnDestroy();  // releases the category objects (the dialog calls it after default processing)

    // Picks as the user would, each pick with the notification a user's pick sends: the line of
    // category `category` in the category list, then line `from` of the from box, then line `to`
    // of the to box (a unit, or a constant under the heading picked in the from box). -1 leaves
    // a box as the category has it; a line the box does not have is not picked.
    void Pick(int32_t category, int32_t from, int32_t to);

    // Significant digits of every number the panel shows (6, 10 or 15; 6 unless set). Setting
    // them converts every category's converted side again and shows the current category anew.
    int Digits() const { return m_digits; }
    void SetDigits(int digits);

    // The catalogue's loader: the data file to read (set it before start-up) and what the last
    // load made of it.
    CatalogueLoader& Loader() { return m_loader; }
    const CatalogueReport& Report() const { return m_loader.Report(); }
    // What the panel keeps of category row `row`, or null for no such row.
    const PanelState* State(int32_t row) const;
    // Whether a value edit's change guard is left set (a write whose notification never came).
    bool AnyChangeGuardSet() const { return m_editFromValue.ChangeGuardSet() || m_editToValue.ChangeGuardSet(); }

private:
    void OnUnitPicked(Side side);
    void OnUnitTyped(Side side);
    void OnValueChanged(Side side);
    ComboBoxControl& UnitCombo(Side side) { return side == Side::From ? m_comboFromUnit : m_comboToUnit; }
    GuardedEdit& ValueEdit(Side side) { return side == Side::From ? m_editFromValue : m_editToValue; }

    // The state of each row as a category is first shown: its default unit on both sides with the
    // start texts, or its first heading and constant.
    void ResetStates();
    PanelState& CurrentState() { return m_states[static_cast<size_t>(m_table.CurrentIndex())]; }
    // Position in m_items of the selected constant, or -1.
    static int32_t SelectedItem(const ConstantCategory& constants, const PanelState& state);

    // Showing a category: its lists, selections and stored value texts; no conversion runs.
    void FillUnits(const UnitCategory& units, const PanelState& state);
    void FillConstants(const ConstantCategory& constants, const PanelState& state);
    // The user typed into a unit box: the name of its unit, heading or constant is the text.
    void RenameUnit(UnitCategory& units, const PanelState& state, Side side);
    void RenameItem(ConstantCategory& constants, const PanelState& state, Side side);

    // The value texts of a category as the panel changes them: Recompute converts the other
    // side's text to side `target` (a new unit was picked there), TakeTypedValue keeps what was
    // typed into side `edited` and converts it to the other side. Each keeps the result where the
    // conversion says so, records that side as the converted one, and returns it for showing.
    Conversion Recompute(const UnitCategory& units, PanelState& state, Side target);
    Conversion TakeTypedValue(const UnitCategory& units, PanelState& state, Side edited, const std::string& typed);

    DialogPort& m_port;
    CategoryTable& m_table;
    CatalogueLoader m_loader;
    ListBoxControl m_listCategory;    // IDC_CATEGORY_LIST
    ComboBoxControl m_comboFromUnit;  // IDC_FROM_UNIT
    ComboBoxControl m_comboToUnit;    // IDC_TO_UNIT
    GuardedEdit m_editFromValue;      // IDC_FROM_VALUE
    GuardedEdit m_editToValue;        // IDC_TO_VALUE
    int m_digits = 6;
    std::vector<PanelState> m_states;  // one per row of the table
};

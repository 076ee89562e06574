// The named control numbers against the main window's template: every name stands for a control
// of the kind its users take it for, in template order, and every addressed control has a name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "resources/controls/control_ids.h"
#include "resources/templates/window_tables.h"

namespace {

// Checks two hand-written tables of control names against the dialog template that defines the
// controls. The first table gives one name per addressed control and is compared with the template
// for kind, uniqueness and order; the second holds further names for keys already in the first,
// and is checked for kind and for lying in the function key range. A last test walks the numeric
// ranges, where a gap in the numbering would matter. Adding, removing or moving an addressed
// control in the template therefore needs the same change in the first table.
struct NamedControl {
    const char* name;
    int id;
    ControlKind kind;
};

// The # operator keeps the identifier as written, even if it is itself a macro, while the second
// use gives its number. Failures can thus show the name beside the value.
#define CONTROL(name, kind) {#name, name, ControlKind::kind}

// In template order; the second names of the two-role function keys follow below.
const NamedControl kNamedControls[] = {
    CONTROL(IDC_DISPLAY, Edit),
    CONTROL(IDC_MODE_DECIMAL, RadioButton),
    CONTROL(IDC_MODE_SIGNED_HEX, RadioButton),
    CONTROL(IDC_MODE_UNSIGNED_HEX, RadioButton),
    CONTROL(IDC_MODE_BINARY, RadioButton),
    CONTROL(IDC_CATEGORY_LIST, ListBox),
    CONTROL(IDC_FROM_UNIT, ComboBox),
    CONTROL(IDC_FROM_VALUE, Edit),
    CONTROL(IDC_TO_UNIT, ComboBox),
    CONTROL(IDC_TO_VALUE, Edit),
    CONTROL(IDC_RESULT, Edit),
    CONTROL(IDC_EXPRESSION_NOTE, Static),
    CONTROL(IDC_SHOW_CONSTANTS, CheckBox),
    CONTROL(IDC_EXPRESSION, Edit),
    CONTROL(IDC_EVALUATE, PushButton),
    CONTROL(IDC_KEY_1, PushButton),
    CONTROL(IDC_KEY_2, PushButton),
    CONTROL(IDC_KEY_3, PushButton),
    CONTROL(IDC_KEY_4, PushButton),
    CONTROL(IDC_KEY_5, PushButton),
    CONTROL(IDC_KEY_6, PushButton),
    CONTROL(IDC_KEY_7, PushButton),
    CONTROL(IDC_KEY_8, PushButton),
    CONTROL(IDC_KEY_9, PushButton),
    CONTROL(IDC_KEY_0, PushButton),
    CONTROL(IDC_KEY_POINT, PushButton),
    CONTROL(IDC_KEY_EQUALS, PushButton),
    CONTROL(IDC_KEY_MINUS, PushButton),
    CONTROL(IDC_KEY_CLEAR_ENTRY, PushButton),
    CONTROL(IDC_KEY_TIMES, PushButton),
    CONTROL(IDC_KEY_CLEAR, PushButton),
    CONTROL(IDC_KEY_DIVIDE, PushButton),
    CONTROL(IDC_KEY_EXPONENT, PushButton),
    CONTROL(IDC_KEY_PLUS, PushButton),
    CONTROL(IDC_KEY_CHANGE_SIGN, PushButton),
    CONTROL(IDC_KEY_MEMORY_RECALL, PushButton),
    CONTROL(IDC_KEY_MEMORY_CLEAR, PushButton),
    CONTROL(IDC_KEY_ARC, PushButton),
    CONTROL(IDC_KEY_HYPERBOLIC, PushButton),
    CONTROL(IDC_KEY_HEX_B, PushButton),
    CONTROL(IDC_KEY_HEX_C, PushButton),
    CONTROL(IDC_KEY_SIN, PushButton),
    CONTROL(IDC_KEY_COS, PushButton),
    CONTROL(IDC_KEY_TAN, PushButton),
    CONTROL(IDC_KEY_LN, PushButton),
    CONTROL(IDC_KEY_LOG10, PushButton),
    CONTROL(IDC_KEY_EXP, PushButton),
    CONTROL(IDC_KEY_SQRT, PushButton),
    CONTROL(IDC_KEY_SGN, PushButton),
    CONTROL(IDC_KEY_ABS, PushButton),
    CONTROL(IDC_HELP, PushButton),
    CONTROL(IDC_OPERAND, Edit),
    CONTROL(IDC_GROUP_RESULT, GroupBox),
    CONTROL(IDC_GROUP_EXPRESSION, GroupBox),
    CONTROL(IDC_MEMORY, Edit),
    CONTROL(IDC_KEY_MEMORY_STORE, PushButton),
    CONTROL(IDC_KEY_MEMORY_ADD, PushButton),
    CONTROL(IDC_KEY_MEMORY_SUBTRACT, PushButton),
    CONTROL(IDC_GROUP_TRIG, GroupBox),
    CONTROL(IDC_GROUP_MISC, GroupBox),
    CONTROL(IDC_GROUP_TRANSCENDENTAL, GroupBox),
};

// The integer-mode names of the function keys: each is the key whose label the mode switch
// changes, so it must be one of the keys above, never a control of its own.
const NamedControl kSecondRoles[] = {
    CONTROL(IDC_KEY_HEX_A, PushButton), CONTROL(IDC_KEY_HEX_D, PushButton),
    CONTROL(IDC_KEY_HEX_E, PushButton), CONTROL(IDC_KEY_HEX_F, PushButton),
    CONTROL(IDC_KEY_AND, PushButton),   CONTROL(IDC_KEY_OR, PushButton),
    CONTROL(IDC_KEY_XOR, PushButton),   CONTROL(IDC_KEY_NOT, PushButton),
    CONTROL(IDC_KEY_SHIFT_LEFT, PushButton), CONTROL(IDC_KEY_SHIFT_RIGHT, PushButton),
};

#undef CONTROL

// Builds one list of ids from the template and one from the table and compares them whole, so a
// missing, extra or misplaced name fails.
TEST(ControlIds, EveryNameIsATemplateControlOfItsKindInTemplateOrder) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    std::vector<int> templateOrder;
    // Controls with IDC_STATIC are left out, so they need no row in the table.
    for (const ControlTemplate& c : dialog->controls)
        if (c.id != IDC_STATIC) templateOrder.push_back(c.id);

    std::vector<int> namedOrder;
    // Catches two names with one number. The list comparison alone would let them through if the
    // template also held that number twice in the same places.
    std::set<int> seen;
    for (const NamedControl& named : kNamedControls) {
        // Adds the name to any failure in this pass of the loop; the kind check would not
        // otherwise say which row it was on.
        SCOPED_TRACE(named.name);
        const ControlTemplate* c = FindControlTemplate(*dialog, named.id);
        // Ends the test when the lookup finds nothing, since the next line reads through the
        // pointer.
        ASSERT_NE(c, nullptr) << "no control " << named.id << " in the main window";
        EXPECT_EQ(c->kind, named.kind);
        EXPECT_TRUE(seen.insert(named.id).second) << "a second name for " << named.id;
        namedOrder.push_back(named.id);
    }
    // Every addressed control is named, and the names stand in the template's order.
    EXPECT_EQ(namedOrder, templateOrder);

    // These ids are kept out of seen and namedOrder: each repeats the number of a key in the first
    // table and would count as a duplicate there.
    for (const NamedControl& second : kSecondRoles) {
        SCOPED_TRACE(second.name);
        const ControlTemplate* c = FindControlTemplate(*dialog, second.id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->kind, second.kind);
        // Both ends belong to the range. A second name that pointed at some other push button
        // would pass the kind check but fail here.
        EXPECT_TRUE(second.id >= IDC_KEY_FIRST_FUNCTION && second.id <= IDC_KEY_LAST_FUNCTION);
    }
}

// Code that reaches a key by arithmetic on ids relies on the numbers being consecutive, which the
// order of the template does not show.
TEST(ControlIds, RangesHoldTheKeysTheirHandlersTake) {
    const DialogTemplate* dialog = FindDialogTemplate(IDD_SCALVANE_DIALOG);
    ASSERT_NE(dialog, nullptr);
    // The ids must rise with the digit from IDC_KEY_0: for 7, the control at IDC_KEY_0 + 7 must be
    // labelled "7". The first table lists 0 after 9, so its order is not the numeric one.
    for (int digit = 0; digit <= 9; ++digit) {
        const ControlTemplate* c = FindControlTemplate(*dialog, IDC_KEY_0 + digit);
        ASSERT_NE(c, nullptr);
        // Building a one-character std::string makes this a comparison of text.
        EXPECT_EQ(c->label, std::string(1, static_cast<char>('0' + digit)));
    }
    // Each pair is a first and a last id, both included.
    const int ranges[][2] = {{IDC_KEY_FIRST, IDC_KEY_LAST},
                             {IDC_KEY_FIRST_FUNCTION, IDC_KEY_LAST_FUNCTION},
                             {IDC_MODE_FIRST, IDC_MODE_LAST}};
    for (const auto& range : ranges) {
        for (int id = range[0]; id <= range[1]; ++id) {
            const ControlTemplate* c = FindControlTemplate(*dialog, id);
            // A number inside a range with no control behind it ends the test and prints that id.
            ASSERT_NE(c, nullptr) << id;
            // Either kind passes in each of the ranges; the exact kind for each name is settled by
            // the test above.
            EXPECT_TRUE(c->kind == ControlKind::PushButton || c->kind == ControlKind::RadioButton) << id;
        }
    }
    // Pins which modes stand at the two ends, so renumbering that swapped them would fail even
    // though the range stayed filled.
    EXPECT_EQ(FindControlTemplate(*dialog, IDC_MODE_FIRST)->label, std::string("Decimal"));
    EXPECT_EQ(FindControlTemplate(*dialog, IDC_MODE_LAST)->label, std::string("Binary"));
}

}  // namespace

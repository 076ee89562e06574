// The program's resources as data: the two dialog templates, the string table and the
// shortcut table. Hosts build their windows from these tables; nothing here draws or runs.
#pragma once

#include <span>
#include <string>

#include "resources/controls/control_ids.h"

enum class ControlKind { Edit, RadioButton, ListBox, ComboBox, CheckBox, PushButton, DefPushButton, GroupBox, Icon, Static };

// Style bits of a control template.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kMultiLine = 1u << 0,   // edit with several lines; its text joins them with "\r\n"
    kWantReturn = 1u << 1,  // Enter inserts a line break instead of reaching the dialog
    kVScroll = 1u << 2,     // vertical scroll bar
    kHidden = 1u << 3,      // not visible at start
    kDisabled = 1u << 4,    // takes no input at start
    kGroup = 1u << 5,       // first control of a radio group
    kDropDown = 1u << 6,    // combo box: drop-down list with an editable field
};

struct ControlTemplate {
    int id;            // control number; IDC_STATIC for controls that are never addressed
    ControlKind kind;
    const char* label;
    int x, y, cx, cy;  // dialog units
    unsigned style;    // ControlStyle bits
};

struct DialogTemplate {
    int id;
    const char* caption;
    int cx, cy;  // client size in dialog units
    std::span<const ControlTemplate> controls;  // template order, which is also the tab order
};

// nullptr for an unknown number.
const DialogTemplate* FindDialogTemplate(int id);
const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int controlId);

// The numbered string; empty when there is none. The catalogue's numbers give the built-in
// category texts (resources/catalogue/built_in_catalogue.h).
std::string LoadResourceString(int id);

// Keys the shortcut table knows. Only the character keys with Ctrl are needed.
struct ShortcutEntry {
    char key;      // upper-case letter
    bool control;  // Ctrl held
    int command;
};
std::span<const ShortcutEntry> FindShortcutTable(int id);

// Every number the program gives a window, control, command, string or icon, each named once.
// The controls of the main window stand in the order of its template (which is also the tab
// order); the templates, the event tables, the hosts, the panels, the calculator, the tools and
// the tests all use these names.
#pragma once

// --- windows, icons, tables and strings ---
inline constexpr int IDD_ABOUTBOX = 100;          // the About box
inline constexpr int IDD_SCALVANE_DIALOG = 102;   // the main window
inline constexpr int IDR_MAINFRAME = 128;         // application icon
inline constexpr int IDR_ACCELERATOR = 131;       // keyboard shortcuts of the main window
inline constexpr int IDS_ABOUTBOX = 101;          // the "About Scalvane..." menu item
inline constexpr int FIRST_CATEGORY_ID = 1000;    // string of the first built-in category text

// --- commands ---
inline constexpr int IDOK = 1;         // Enter outside the multi-line edits and push buttons; the About box's OK
inline constexpr int IDCANCEL = 2;     // Escape, the close box
inline constexpr int IDM_ABOUTBOX = 16;  // system command of the About item
// System commands of the "Digits shown" items: significant digits of every number shown in Decimal.
inline constexpr int IDM_DIGITS_6 = 32;
inline constexpr int IDM_DIGITS_10 = 33;
inline constexpr int IDM_DIGITS_15 = 34;

// --- the main window, template 102, in template order ---
inline constexpr int IDC_STATIC = -1;  // a control that is never addressed (labels, frames)

// Calculator display and number modes.
inline constexpr int IDC_DISPLAY = 1100;
inline constexpr int IDC_MODE_DECIMAL = 1051;  // first of the four mode radio buttons, in mode order
inline constexpr int IDC_MODE_SIGNED_HEX = 1052;
inline constexpr int IDC_MODE_UNSIGNED_HEX = 1053;
inline constexpr int IDC_MODE_BINARY = 1054;

// Units panel.
inline constexpr int IDC_CATEGORY_LIST = 1049;
inline constexpr int IDC_FROM_UNIT = 1001;   // for a constant list: the headings
inline constexpr int IDC_FROM_VALUE = 1003;  // hidden for a constant list
inline constexpr int IDC_TO_UNIT = 1002;     // for a constant list: the heading's constants
inline constexpr int IDC_TO_VALUE = 1004;    // for a constant list: the constant's value text

// Expression panel.
inline constexpr int IDC_RESULT = 1031;
// Hidden unless the last evaluation has something to say: a warning, or where the parse failed.
inline constexpr int IDC_EXPRESSION_NOTE = 1058;
inline constexpr int IDC_SHOW_CONSTANTS = 1035;
inline constexpr int IDC_EXPRESSION = 1030;
inline constexpr int IDC_EVALUATE = 1032;

// Keypad. The digit keys 0 to 9 are numbered in order, so IDC_KEY_0 + n is digit n.
inline constexpr int IDC_KEY_1 = 1006;
inline constexpr int IDC_KEY_2 = 1007;
inline constexpr int IDC_KEY_3 = 1008;
inline constexpr int IDC_KEY_4 = 1009;
inline constexpr int IDC_KEY_5 = 1010;
inline constexpr int IDC_KEY_6 = 1011;
inline constexpr int IDC_KEY_7 = 1012;
inline constexpr int IDC_KEY_8 = 1013;
inline constexpr int IDC_KEY_9 = 1014;
inline constexpr int IDC_KEY_0 = 1005;
inline constexpr int IDC_KEY_POINT = 1026;
inline constexpr int IDC_KEY_EQUALS = 1015;
inline constexpr int IDC_KEY_MINUS = 1017;
inline constexpr int IDC_KEY_CLEAR_ENTRY = 1024;  // "CE"
inline constexpr int IDC_KEY_TIMES = 1018;        // "X"
inline constexpr int IDC_KEY_CLEAR = 1025;        // "C"
inline constexpr int IDC_KEY_DIVIDE = 1019;
inline constexpr int IDC_KEY_EXPONENT = 1028;     // "E"
inline constexpr int IDC_KEY_PLUS = 1016;
inline constexpr int IDC_KEY_CHANGE_SIGN = 1027;  // "+/-"
inline constexpr int IDC_KEY_MEMORY_RECALL = 1029;
inline constexpr int IDC_KEY_MEMORY_CLEAR = 1020;

// The thirteen function keys beside the keypad. Most have two roles: in Decimal they are the
// function named first, in the integer modes the hex letter or bitwise operator named second,
// and the host relabels them when the mode changes. The second names are the same controls.
inline constexpr int IDC_KEY_ARC = 1037;
inline constexpr int IDC_KEY_HEX_A = IDC_KEY_ARC;
inline constexpr int IDC_KEY_HYPERBOLIC = 1036;  // hidden in the integer modes, where B stands
inline constexpr int IDC_KEY_HEX_B = 1038;       // hidden in Decimal
inline constexpr int IDC_KEY_HEX_C = 1039;       // hidden in Decimal
inline constexpr int IDC_KEY_SIN = 1040;
inline constexpr int IDC_KEY_HEX_D = IDC_KEY_SIN;
inline constexpr int IDC_KEY_COS = 1041;
inline constexpr int IDC_KEY_HEX_E = IDC_KEY_COS;
inline constexpr int IDC_KEY_TAN = 1042;
inline constexpr int IDC_KEY_HEX_F = IDC_KEY_TAN;
inline constexpr int IDC_KEY_LN = 1043;
inline constexpr int IDC_KEY_AND = IDC_KEY_LN;
inline constexpr int IDC_KEY_LOG10 = 1044;
inline constexpr int IDC_KEY_OR = IDC_KEY_LOG10;
inline constexpr int IDC_KEY_EXP = 1045;
inline constexpr int IDC_KEY_XOR = IDC_KEY_EXP;
inline constexpr int IDC_KEY_SQRT = 1046;
inline constexpr int IDC_KEY_NOT = IDC_KEY_SQRT;
inline constexpr int IDC_KEY_SGN = 1047;
inline constexpr int IDC_KEY_SHIFT_LEFT = IDC_KEY_SGN;
inline constexpr int IDC_KEY_ABS = 1048;
inline constexpr int IDC_KEY_SHIFT_RIGHT = IDC_KEY_ABS;

inline constexpr int IDC_HELP = 1050;
inline constexpr int IDC_OPERAND = 1102;  // hidden: the pending operand of the calculator
inline constexpr int IDC_GROUP_RESULT = 1059;      // grows to hold the expression note
inline constexpr int IDC_GROUP_EXPRESSION = 1060;  // gives up the note's room
inline constexpr int IDC_MEMORY = 1101;   // read-only: the calculator's memory
inline constexpr int IDC_KEY_MEMORY_STORE = 1021;
inline constexpr int IDC_KEY_MEMORY_ADD = 1022;
inline constexpr int IDC_KEY_MEMORY_SUBTRACT = 1023;
inline constexpr int IDC_GROUP_TRIG = 1055;            // retitled in the integer modes
inline constexpr int IDC_GROUP_MISC = 1057;            // retitled in the integer modes
inline constexpr int IDC_GROUP_TRANSCENDENTAL = 1056;  // retitled in the integer modes

// The find box over the units panel (app/qt/unit_find_box.h): built when first opened, no
// template line of its own.
inline constexpr int IDC_FIND_TEXT = 1200;  // the text searched for
inline constexpr int IDC_FIND_LIST = 1201;  // the units and constants found

// Ranges that handlers take whole.
inline constexpr int IDC_KEY_FIRST = IDC_KEY_0;                  // the keypad, 1005 to 1029
inline constexpr int IDC_KEY_LAST = IDC_KEY_MEMORY_RECALL;
inline constexpr int IDC_KEY_FIRST_FUNCTION = IDC_KEY_HYPERBOLIC;  // the function keys, 1036 to 1048
inline constexpr int IDC_KEY_LAST_FUNCTION = IDC_KEY_ABS;
inline constexpr int IDC_MODE_FIRST = IDC_MODE_DECIMAL;  // the mode radio buttons, in mode order
inline constexpr int IDC_MODE_LAST = IDC_MODE_BINARY;

// Orders that the handlers compute numbers by, checked where the numbers are given.
// The digit keys: IDC_KEY_0 + n is digit n.
static_assert(IDC_KEY_1 == IDC_KEY_0 + 1 && IDC_KEY_2 == IDC_KEY_0 + 2 && IDC_KEY_3 == IDC_KEY_0 + 3 &&
                  IDC_KEY_4 == IDC_KEY_0 + 4 && IDC_KEY_5 == IDC_KEY_0 + 5 && IDC_KEY_6 == IDC_KEY_0 + 6 &&
                  IDC_KEY_7 == IDC_KEY_0 + 7 && IDC_KEY_8 == IDC_KEY_0 + 8 && IDC_KEY_9 == IDC_KEY_0 + 9,
              "the digit keys must be numbered in order from IDC_KEY_0");
// The display's replay tables (calculator/display_input.cpp) name a key by its distance from
// IDC_KEY_0: "=", "+", "-", "*" and "/" follow the digits, "." and "E" stand further on.
static_assert(IDC_KEY_EQUALS == IDC_KEY_0 + 10 && IDC_KEY_PLUS == IDC_KEY_0 + 11 && IDC_KEY_MINUS == IDC_KEY_0 + 12 &&
                  IDC_KEY_TIMES == IDC_KEY_0 + 13 && IDC_KEY_DIVIDE == IDC_KEY_0 + 14 &&
                  IDC_KEY_POINT == IDC_KEY_0 + 21 && IDC_KEY_EXPONENT == IDC_KEY_0 + 23,
              "the replay tables of calculator/display_input.cpp index the keypad in this order");
// The hex letter keys: IDC_KEY_HEX_A + n is letter n.
static_assert(IDC_KEY_HEX_B == IDC_KEY_HEX_A + 1 && IDC_KEY_HEX_C == IDC_KEY_HEX_A + 2 &&
                  IDC_KEY_HEX_D == IDC_KEY_HEX_A + 3 && IDC_KEY_HEX_E == IDC_KEY_HEX_A + 4 &&
                  IDC_KEY_HEX_F == IDC_KEY_HEX_A + 5,
              "the hex letter keys must be numbered in order from IDC_KEY_HEX_A");
// The mode radio buttons: IDC_MODE_FIRST + the mode's index.
static_assert(IDC_MODE_SIGNED_HEX == IDC_MODE_DECIMAL + 1 && IDC_MODE_UNSIGNED_HEX == IDC_MODE_DECIMAL + 2 &&
                  IDC_MODE_BINARY == IDC_MODE_DECIMAL + 3,
              "the mode radio buttons must be numbered in mode order");
// The ranges that handlers take whole hold their keys and nothing between them.
static_assert(IDC_KEY_LAST - IDC_KEY_FIRST == 24 && IDC_KEY_MEMORY_CLEAR >= IDC_KEY_FIRST &&
                  IDC_KEY_MEMORY_STORE >= IDC_KEY_FIRST && IDC_KEY_MEMORY_SUBTRACT <= IDC_KEY_LAST &&
                  IDC_KEY_CLEAR <= IDC_KEY_LAST && IDC_KEY_CHANGE_SIGN <= IDC_KEY_LAST,
              "the keypad is the 25 numbers from IDC_KEY_FIRST to IDC_KEY_LAST");
static_assert(IDC_KEY_LAST_FUNCTION - IDC_KEY_FIRST_FUNCTION == 12 && IDC_KEY_HEX_A > IDC_KEY_FIRST_FUNCTION &&
                  IDC_KEY_HEX_F < IDC_KEY_LAST_FUNCTION,
              "the thirteen function keys are the numbers from IDC_KEY_FIRST_FUNCTION to IDC_KEY_LAST_FUNCTION");

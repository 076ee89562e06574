// Templates 102 and 100, the string table and accelerator table 131, kept as plain tables.
#include "resources/resources.h"

#include <array>
#include <string_view>

#include "resources/version.h"

namespace {

// Template 102, the main window, in template order.
constexpr ControlTemplate kMainControls[] = {
    { 1100, ControlKind::Edit,        "",                         249,  16,  95,  14, kMultiLine | kWantReturn},
    { 1051, ControlKind::RadioButton, "Decimal",                  359,   7,  41,  10, kGroup},
    { 1052, ControlKind::RadioButton, "Signed Hex",               359,  16,  53,  10, kNoStyle},
    { 1053, ControlKind::RadioButton, "Unsigned Hex",             359,  25,  61,  10, kNoStyle},
    { 1054, ControlKind::RadioButton, "Binary",                   359,  34,  35,  10, kNoStyle},
    { 1049, ControlKind::ListBox,     "",                          13,  16,  95,  57, kVScroll},
    { 1001, ControlKind::ComboBox,    "",                          14,  88,  94,  70, kDropDown},
    { 1003, ControlKind::Edit,        "",                          13, 105,  95,  14, kNoStyle},
    { 1002, ControlKind::ComboBox,    "",                          13, 124,  95,  70, kDropDown},
    { 1004, ControlKind::Edit,        "",                          13, 141,  95,  14, kNoStyle},
    { 1031, ControlKind::Edit,        "",                         130,  27,  95,  14, kNoStyle},
    { 1035, ControlKind::CheckBox,    "Show Constants",           144,  51,  67,  10, kNoStyle},
    { 1030, ControlKind::Edit,        "",                         130,  72,  95,  60, kMultiLine | kWantReturn | kVScroll},
    { 1032, ControlKind::PushButton,  "Evaluate",                 153, 141,  50,  14, kNoStyle},
    { 1006, ControlKind::PushButton,  "1",                        249,  39,  15,  15, kNoStyle},
    { 1007, ControlKind::PushButton,  "2",                        269,  39,  15,  15, kNoStyle},
    { 1008, ControlKind::PushButton,  "3",                        289,  39,  15,  15, kNoStyle},
    { 1009, ControlKind::PushButton,  "4",                        249,  58,  15,  15, kNoStyle},
    { 1010, ControlKind::PushButton,  "5",                        269,  58,  15,  15, kNoStyle},
    { 1011, ControlKind::PushButton,  "6",                        289,  58,  15,  15, kNoStyle},
    { 1012, ControlKind::PushButton,  "7",                        249,  77,  15,  15, kNoStyle},
    { 1013, ControlKind::PushButton,  "8",                        269,  77,  15,  15, kNoStyle},
    { 1014, ControlKind::PushButton,  "9",                        289,  77,  15,  15, kNoStyle},
    { 1005, ControlKind::PushButton,  "0",                        249,  96,  15,  15, kNoStyle},
    { 1026, ControlKind::PushButton,  ".",                        269,  96,  15,  15, kNoStyle},
    { 1015, ControlKind::PushButton,  "=",                        289,  96,  15,  15, kNoStyle},
    { 1017, ControlKind::PushButton,  "-",                        309,  39,  15,  15, kNoStyle},
    { 1024, ControlKind::PushButton,  "CE",                       329,  39,  15,  15, kNoStyle},
    { 1018, ControlKind::PushButton,  "X",                        309,  58,  15,  15, kNoStyle},
    { 1025, ControlKind::PushButton,  "C",                        329,  58,  15,  15, kNoStyle},
    { 1019, ControlKind::PushButton,  "/",                        309,  77,  15,  15, kNoStyle},
    { 1028, ControlKind::PushButton,  "E",                        329,  77,  15,  15, kNoStyle},
    { 1016, ControlKind::PushButton,  "+",                        309,  96,  15,  15, kNoStyle},
    { 1027, ControlKind::PushButton,  "+/-",                      329,  96,  15,  15, kNoStyle},
    { 1029, ControlKind::PushButton,  "MR",                       309, 121,  15,  15, kNoStyle},
    { 1020, ControlKind::PushButton,  "MC",                       329, 121,  15,  15, kNoStyle},
    { 1037, ControlKind::PushButton,  "arc",                      363,  58,  20,  15, kNoStyle},
    { 1036, ControlKind::PushButton,  "hyperbolic",               388,  58,  45,  15, kNoStyle},
    { 1038, ControlKind::PushButton,  "B",                        388,  58,  20,  15, kHidden},
    { 1039, ControlKind::PushButton,  "C",                        413,  58,  20,  15, kHidden},
    { 1040, ControlKind::PushButton,  "sin",                      363,  77,  20,  15, kNoStyle},
    { 1041, ControlKind::PushButton,  "cos",                      388,  77,  20,  15, kNoStyle},
    { 1042, ControlKind::PushButton,  "tan",                      413,  77,  20,  15, kNoStyle},
    { 1043, ControlKind::PushButton,  "ln",                       363, 109,  20,  15, kNoStyle},
    { 1044, ControlKind::PushButton,  "log10",                    388, 109,  20,  15, kNoStyle},
    { 1045, ControlKind::PushButton,  "exp",                      413, 109,  20,  15, kNoStyle},
    { 1046, ControlKind::PushButton,  "sqrt",                     363, 141,  20,  15, kNoStyle},
    { 1047, ControlKind::PushButton,  "sgn",                      388, 141,  20,  15, kNoStyle},
    { 1048, ControlKind::PushButton,  "abs",                      413, 141,  20,  15, kNoStyle},
    { 1050, ControlKind::PushButton,  "Help",                     415,   7,  25,  14, kNoStyle},
    {   -1, ControlKind::GroupBox,    "Units Scalvane",             8,   6, 105, 155, kNoStyle},
    {   -1, ControlKind::GroupBox,    "",                         243, 112, 107,  49, kNoStyle},
    { 1102, ControlKind::Edit,        "",                         124, 141,  24,  14, kHidden},
    {   -1, ControlKind::GroupBox,    "Expression Evaluations",   118,   6, 120, 155, kNoStyle},
    {   -1, ControlKind::GroupBox,    "Result",                   125,  16, 105,  30, kNoStyle},
    {   -1, ControlKind::GroupBox,    "Your Expression",          125,  61, 105,  75, kNoStyle},
    {   -1, ControlKind::GroupBox,    "Calculator",               243,   6, 107, 111, kNoStyle},
    { 1101, ControlKind::Edit,        "",                         249, 141,  95,  14, kDisabled},
    { 1021, ControlKind::PushButton,  "MS",                       249, 121,  15,  15, kNoStyle},
    { 1022, ControlKind::PushButton,  "M+",                       269, 121,  15,  15, kNoStyle},
    { 1023, ControlKind::PushButton,  "M-",                       289, 121,  15,  15, kNoStyle},
    { 1055, ControlKind::GroupBox,    "Trig",                     355,  47,  86,  50, kNoStyle},
    { 1057, ControlKind::GroupBox,    "Misc.",                    355, 131,  86,  30, kNoStyle},
    { 1056, ControlKind::GroupBox,    "Transcendental",           354,  99,  86,  30, kNoStyle},
};

// The last two numbers bound the window in the same units as the control rectangles: the group
// boxes reach x 355 + 86 = 441 and y 6 + 155 = 161, which leaves 6 free at the right and at the
// bottom. Combo box 1002 alone runs past the lower edge, 124 + 70 = 194, so a check that each
// rectangle lies inside the window would fail on it. The template refers to kMainControls without
// copying it, so that table has to keep static storage.
constexpr DialogTemplate kMainDialog{IDD_SCALVANE_DIALOG, "Units Scalvane and Calculator", 447, 167, kMainControls};

// Template 100, the About box.
constexpr ControlTemplate kAboutControls[] = {
    {   -1, ControlKind::Icon,          "",                         11,  17,  20,  20, kNoStyle},
    {   -1, ControlKind::Static,        "Scalvane Version 1.1",     40,  10, 119,   8, kNoStyle},
    {    1, ControlKind::DefPushButton, "OK",                      178,   7,  32,  14, kGroup},
};

// The OK button ends at x 178 + 32 = 210, inside the width of 217. The order of kAboutControls
// matters here: the check below reads the version line as row 1, so a row put in ahead of it moves
// the index and stops the build.
constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, "About Scalvane", 217, 55, kAboutControls};
// A new project version must reach the About box too.
static_assert(std::string_view(kAboutControls[1].label) == "Scalvane Version " SCALVANE_VERSION);

// One numbered text. The pointer refers to a string literal, which lives as long as the program,
// so an entry owns nothing and the whole table can be a compile-time constant.
struct StringEntry {
    int id;
    const char* text;
};

// The category texts 1000 to 1009 are kept byte for byte as they were first written, odd
// blanks included: the catalogue depends on every character of them. Only entries whose values
// were wrong have been mended (a blank inside a number, pressure factors, rounded pounds and pi).
constexpr StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "&About Scalvane..."},
    {1000, "1;Constants;Mathematical;pi=2*acos(0);e=exp(1);sqrt(2)=sqrt(2);ln(10) = ln(10);Universal;c (Speed of Light)=299792458;u0 (Permeability of Vacuum)=4*2*acos(0)*1e-7;E0 (Permitivity of Vacuum) = 8.854188e-12;G (Newtonian)= 6.67259e-11;g =9.80665;Planck (Js) = 6.626075e-34;ElectroMagnetic;Bohr Magneton= 9.2740154e-24;e (elementary charge)=1.60217733e-19;Re (Electron radius) = 2.817941e-15;Me (Electron mass) = 9.109390e-31;Me (Electron mass, MeV) = 0.510999;Mp (Proton mass) = 1.672623e-27;Mp (Proton mass, MeV) = 938.272;Rydberg= 10973731;Atomic;Mu (Atomic mass) = 1.660540e-27;Md (Deuteron mass) = 3.343586e-27;Na (Avogadro)=6.022136e23;a0(Bohr radius)= 0.529177e-10;Lambda C (Compton wavelength) = 2.426311e-12;Computer;KB = 1024;MB = 1024*1024;GB = 1024*1024*1024;"},
    {1001, "2;Distance;mm=.1;cm=1;m=100;km=100*1000; *inch=2.54;foot=12*2.54;yard=2.54*12*3;mile=2.54*12*5280"},
    {1002, "2;Area;mm^2=.01;cm^2=1;m^2=100*100;km^2=100*1000*100*1000;*inch^2=2.54*2.54;foot^2=12*2.54*12*2.54"},
    {1003, "3;Temperature;Celsius=1:#,   2:5/9*(#-32),   3:#-273.15,;    Fahrenheit=1:#*1.8+32,   2:#,   3:#*1.8+32-491.67,;  Kelvin=1:#+273.15,    2:5/9*(#-32)+273.15,     3:#,"},
    {1004, "2;Mass;gram=1;kilogram=1000;ounce=28.349523125;pound=453.59237;"},
    {1005, "2;Velocity;cm/s=1;m/s=100;inch/s=2.54;ft/sec=2.54*12;"},
    {1006, "2;Energy;erg=1;joules=1e7;foot-pound=0.3048*0.45359237*9.80665*1e7"},
    {1007, "2;Force;dyne=1;newton=1e5;pounds=0.45359237*9.80665*1e5"},
    {1008, "2;Pressure;millibar=1;bar=1e3;pascal=1e-2;  mm Hg=101325/760/100"},
    {1009, "2;Angular;degree=1;radians=180/(2*acos(0))"},
};

// Each row gives a key, whether Ctrl goes with it, and the number it sends. 1032 is the number of
// the Evaluate button in template 102 above, so the keystroke and the button share one command
// number; the two have to be changed together.
constexpr AcceleratorEntry kAccelerators[] = {
    {'R', true, 1032},  // Ctrl+R: Evaluate
};

}  // namespace

// Hands out the address of one of the two constant templates above, so the caller frees nothing,
// may keep the pointer for good, and gets the same address at each call with the same number.
const DialogTemplate* FindDialogTemplate(int id) {
    if (id == IDD_SCALVANE_DIALOG) return &kMainDialog;
    if (id == IDD_ABOUTBOX) return &kAboutDialog;
    // Any number but 102 and 100 ends here, so a caller with a number it did not take from the
    // constants has to test for null before using the result.
    return nullptr;
}

// Looks a control up by number within one template. The result points into the table that
// dialog.controls refers to, so it stays good as long as that table does, which for the two
// templates above is the whole run of the program.
const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int controlId) {
    // The rows are tried in template order and the first match wins. Number -1 is shared by
    // several group boxes, so it names no single control: asked for -1, the first test matches
    // "Units Scalvane", but the second turns it and the other -1 rows down. In the About box only
    // the OK button, number 1, can therefore be found.
    for (const ControlTemplate& c : dialog.controls)
        if (c.id == controlId && c.id != IDC_STATIC) return &c;
    // Reached for a number the template lacks and also for -1, even though rows with that number
    // exist.
    return nullptr;
}

// Builds a new std::string from the literal at each call, so the caller owns its copy and may
// change it without touching the table.
std::string LoadResourceString(int id) {
    // A plain scan from the first row. The numbers in the table are all different, so the order of
    // the rows does not affect which text is found; a second row with a number already used would
    // never be reached.
    for (const StringEntry& s : kStrings)
        if (s.id == id) return s.text;
    // An unknown number gives an empty string and not an error. No entry has an empty text, so
    // empty can only mean not found: a caller counting up from 1000 gets ten category texts and
    // the first empty one at 1010.
    return {};
}

// Returns a view of the table and copies no rows; the view stays good because the table is a
// constant that lives as long as the program.
std::span<const AcceleratorEntry> FindAcceleratorTable(int id) {
    // The length of the view is taken from the array, now 1, so a row added to kAccelerators is
    // seen by callers with no change here.
    if (id == IDR_ACCELERATOR) return kAccelerators;
    // An empty view for any other number: a loop over it does nothing, so callers need no separate
    // test for a missing table.
    return {};
}

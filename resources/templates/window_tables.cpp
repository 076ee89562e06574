// Templates 102 and 100, the string table and shortcut table 131, kept as plain tables.
#include "resources/templates/window_tables.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "resources/catalogue/built_in_catalogue.h"
#include "resources/translation/translate.h"
#include "resources/version.h"

namespace {

// Template 102, the main window, in template order.
constexpr ControlTemplate kMainControls[] = {
    {IDC_DISPLAY,               ControlKind::Edit,        "",                                 249,  16,  95,  14, kMultiLine | kWantReturn},
    {IDC_MODE_DECIMAL,          ControlKind::RadioButton, TrNoop("Decimal"),                  359,   7,  41,  10, kGroup},
    {IDC_MODE_SIGNED_HEX,       ControlKind::RadioButton, TrNoop("Signed Hex"),               359,  16,  53,  10, kNoStyle},
    {IDC_MODE_UNSIGNED_HEX,     ControlKind::RadioButton, TrNoop("Unsigned Hex"),             359,  25,  67,  10, kNoStyle},
    {IDC_MODE_BINARY,           ControlKind::RadioButton, TrNoop("Binary"),                   359,  34,  41,  10, kNoStyle},
    {IDC_CATEGORY_LIST,         ControlKind::ListBox,     "",                                  13,  16,  95,  57, kVScroll},
    {IDC_FROM_UNIT,             ControlKind::ComboBox,    "",                                  14,  88,  94,  70, kDropDown},
    {IDC_FROM_VALUE,            ControlKind::Edit,        "",                                  13, 105,  95,  14, kNoStyle},
    {IDC_TO_UNIT,               ControlKind::ComboBox,    "",                                  13, 124,  95,  70, kDropDown},
    {IDC_TO_VALUE,              ControlKind::Edit,        "",                                  13, 141,  95,  14, kNoStyle},
    {IDC_RESULT,                ControlKind::Edit,        "",                                 130,  27,  95,  14, kNoStyle},
    {IDC_EXPRESSION_NOTE,       ControlKind::Static,      "",                                 130,  43,  95,   8, kHidden},
    {IDC_SHOW_CONSTANTS,        ControlKind::CheckBox,    TrNoop("Show Constants"),           144,  51,  67,  10, kNoStyle},
    {IDC_EXPRESSION,            ControlKind::Edit,        "",                                 130,  72,  95,  60, kMultiLine | kWantReturn | kVScroll},
    {IDC_EVALUATE,              ControlKind::PushButton,  TrNoop("Evaluate"),                 153, 141,  50,  14, kNoStyle},
    {IDC_KEY_1,                 ControlKind::PushButton,  "1",                                249,  39,  15,  15, kNoStyle},
    {IDC_KEY_2,                 ControlKind::PushButton,  "2",                                269,  39,  15,  15, kNoStyle},
    {IDC_KEY_3,                 ControlKind::PushButton,  "3",                                289,  39,  15,  15, kNoStyle},
    {IDC_KEY_4,                 ControlKind::PushButton,  "4",                                249,  58,  15,  15, kNoStyle},
    {IDC_KEY_5,                 ControlKind::PushButton,  "5",                                269,  58,  15,  15, kNoStyle},
    {IDC_KEY_6,                 ControlKind::PushButton,  "6",                                289,  58,  15,  15, kNoStyle},
    {IDC_KEY_7,                 ControlKind::PushButton,  "7",                                249,  77,  15,  15, kNoStyle},
    {IDC_KEY_8,                 ControlKind::PushButton,  "8",                                269,  77,  15,  15, kNoStyle},
    {IDC_KEY_9,                 ControlKind::PushButton,  "9",                                289,  77,  15,  15, kNoStyle},
    {IDC_KEY_0,                 ControlKind::PushButton,  "0",                                249,  96,  15,  15, kNoStyle},
    {IDC_KEY_POINT,             ControlKind::PushButton,  ".",                                269,  96,  15,  15, kNoStyle},
    {IDC_KEY_EQUALS,            ControlKind::PushButton,  "=",                                289,  96,  15,  15, kNoStyle},
    {IDC_KEY_MINUS,             ControlKind::PushButton,  "-",                                309,  39,  15,  15, kNoStyle},
    {IDC_KEY_CLEAR_ENTRY,       ControlKind::PushButton,  "CE",                               329,  39,  15,  15, kNoStyle},
    {IDC_KEY_TIMES,             ControlKind::PushButton,  "X",                                309,  58,  15,  15, kNoStyle},
    {IDC_KEY_CLEAR,             ControlKind::PushButton,  "C",                                329,  58,  15,  15, kNoStyle},
    {IDC_KEY_DIVIDE,            ControlKind::PushButton,  "/",                                309,  77,  15,  15, kNoStyle},
    {IDC_KEY_EXPONENT,          ControlKind::PushButton,  "E",                                329,  77,  15,  15, kNoStyle},
    {IDC_KEY_PLUS,              ControlKind::PushButton,  "+",                                309,  96,  15,  15, kNoStyle},
    {IDC_KEY_CHANGE_SIGN,       ControlKind::PushButton,  "+/-",                              329,  96,  15,  15, kNoStyle},
    {IDC_KEY_MEMORY_RECALL,     ControlKind::PushButton,  "MR",                               309, 121,  15,  15, kNoStyle},
    {IDC_KEY_MEMORY_CLEAR,      ControlKind::PushButton,  "MC",                               329, 121,  15,  15, kNoStyle},
    {IDC_KEY_ARC,               ControlKind::PushButton,  "arc",                              363,  58,  20,  15, kNoStyle},
    {IDC_KEY_HYPERBOLIC,        ControlKind::PushButton,  TrNoop("hyperbolic"),               388,  58,  45,  15, kNoStyle},
    {IDC_KEY_HEX_B,             ControlKind::PushButton,  "B",                                388,  58,  20,  15, kHidden},
    {IDC_KEY_HEX_C,             ControlKind::PushButton,  "C",                                413,  58,  20,  15, kHidden},
    {IDC_KEY_SIN,               ControlKind::PushButton,  "sin",                              363,  77,  20,  15, kNoStyle},
    {IDC_KEY_COS,               ControlKind::PushButton,  "cos",                              388,  77,  20,  15, kNoStyle},
    {IDC_KEY_TAN,               ControlKind::PushButton,  "tan",                              413,  77,  20,  15, kNoStyle},
    {IDC_KEY_LN,                ControlKind::PushButton,  "ln",                               363, 109,  20,  15, kNoStyle},
    {IDC_KEY_LOG10,             ControlKind::PushButton,  "log10",                            388, 109,  20,  15, kNoStyle},
    {IDC_KEY_EXP,               ControlKind::PushButton,  "exp",                              413, 109,  20,  15, kNoStyle},
    {IDC_KEY_SQRT,              ControlKind::PushButton,  "sqrt",                             363, 141,  20,  15, kNoStyle},
    {IDC_KEY_SGN,               ControlKind::PushButton,  "sgn",                              388, 141,  20,  15, kNoStyle},
    {IDC_KEY_ABS,               ControlKind::PushButton,  "abs",                              413, 141,  20,  15, kNoStyle},
    {IDC_HELP,                  ControlKind::PushButton,  TrNoop("Help"),                     415,   7,  25,  14, kNoStyle},
    {IDC_STATIC,                ControlKind::GroupBox,    TrNoop("Units Scalvane"),             8,   6, 105, 155, kNoStyle},
    {IDC_STATIC,                ControlKind::GroupBox,    "",                                 243, 112, 107,  49, kNoStyle},
    {IDC_OPERAND,               ControlKind::Edit,        "",                                 124, 141,  24,  14, kHidden},
    {IDC_STATIC,                ControlKind::GroupBox,    TrNoop("Expression Evaluations"),   118,   6, 120, 155, kNoStyle},
    {IDC_GROUP_RESULT,          ControlKind::GroupBox,    TrNoop("Result"),                   125,  16, 105,  30, kNoStyle},
    {IDC_GROUP_EXPRESSION,      ControlKind::GroupBox,    TrNoop("Your Expression"),          125,  61, 105,  75, kNoStyle},
    {IDC_STATIC,                ControlKind::GroupBox,    TrNoop("Calculator"),               243,   6, 107, 111, kNoStyle},
    {IDC_MEMORY,                ControlKind::Edit,        "",                                 249, 141,  95,  14, kDisabled},
    {IDC_KEY_MEMORY_STORE,      ControlKind::PushButton,  "MS",                               249, 121,  15,  15, kNoStyle},
    {IDC_KEY_MEMORY_ADD,        ControlKind::PushButton,  "M+",                               269, 121,  15,  15, kNoStyle},
    {IDC_KEY_MEMORY_SUBTRACT,   ControlKind::PushButton,  "M-",                               289, 121,  15,  15, kNoStyle},
    {IDC_GROUP_TRIG,            ControlKind::GroupBox,    TrNoop("Trig"),                     355,  47,  86,  50, kNoStyle},
    {IDC_GROUP_MISC,            ControlKind::GroupBox,    TrNoop("Misc."),                    355, 131,  86,  30, kNoStyle},
    {IDC_GROUP_TRANSCENDENTAL,  ControlKind::GroupBox,    TrNoop("Transcendental"),           354,  99,  86,  30, kNoStyle},
};

// The source text of the main window, never handed out itself: FindDialogTemplate returns the copy
// that TranslatedDialog makes of it. It has to stay in the source language, since each new copy is
// translated from these words. Being a compile-time constant, it is ready before the
// function-local object that keeps a reference to it is built.
constexpr DialogTemplate kMainDialog{IDD_SCALVANE_DIALOG, TrNoop("Units Scalvane and Calculator"), 447, 167, kMainControls};

// Template 100, the About box.
constexpr ControlTemplate kAboutControls[] = {
    {IDC_STATIC,                ControlKind::Icon,          "",                                  11,  17,  20,  20, kNoStyle},
    {IDC_STATIC,                ControlKind::Static,        "Scalvane Version 1.1",              40,  10, 119,   8, kNoStyle},
    {IDOK,                      ControlKind::DefPushButton, TrNoop("OK"),                       178,   7,  32,  14, kGroup},
};

// Row 1 of kAboutControls is used by index in two places, the check below and TranslatedLabel, so
// the version line has to stay second. Its label has no TrNoop because it is never looked up as it
// stands; kVersionLabelFormat goes to Tr in its place.
constexpr DialogTemplate kAboutDialog{IDD_ABOUTBOX, TrNoop("About Scalvane"), 217, 55, kAboutControls};
// A new project version must reach the About box too.
static_assert(std::string_view(kAboutControls[1].label) == "Scalvane Version " SCALVANE_VERSION);
// The About box's version line as it is translated: the version is filled in, so that a new
// version asks nothing new of the translators.
constexpr const char* kVersionLabelFormat = TrNoop("Scalvane Version %s");

// One numbered text in the source language. It is translated when it is looked up and not when the
// table is built, so the table can be constant and still follow a change of language.
struct StringEntry {
    int id;
    const char* text;
};

// Holds only texts that are to be translated. A category text added here would shadow the
// catalogue's text of the same number and go through Tr, because LoadResourceString searches this
// table first.
constexpr StringEntry kStrings[] = {
    {IDS_ABOUTBOX, TrNoop("&About Scalvane...")},
};

// The row names the button's own constant, so the shortcut follows if IDC_EVALUATE is renumbered.
constexpr ShortcutEntry kShortcuts[] = {
    {'R', true, IDC_EVALUATE},  // Ctrl+R: Evaluate
};

// A template with its caption and labels in the current language. The copy is made afresh at
// every call, in place, so that a template already handed out follows the language too; the
// labels point into the catalogue or into the tables above, which live as long as the program.
template <size_t N>
class TranslatedDialog {
public:
    // Keeps a reference and copies nothing yet, so the source has to outlive this object. N has to
    // equal the number of controls in the source, 3 for the About box: a larger N would read past
    // the end of its table, a smaller one would drop the last controls.
    explicit TranslatedDialog(const DialogTemplate& source) : m_source(source) {}
    // Fills the same two members again at each call and returns the same address. A pointer to the
    // template, or to one of its controls, therefore stays good across calls, but the labels
    // behind it change to the language current at the latest call.
    const DialogTemplate* Get() {
        static_assert(N > 0);
        for (size_t i = 0; i < N; ++i) {
            // The whole row is copied first, so that number, kind, rectangle and style carry over
            // and only the label is replaced.
            m_controls[i] = m_source.controls[i];
            // The label is read from the source and not from the copy just made: the source never
            // changes, so a second call translates the original words again and not an earlier
            // translation.
            m_controls[i].label = TranslatedLabel(m_source.controls[i].label);
        }
        // Has to come before the next two lines. It brings over the number and the size, but also
        // the untranslated caption and a reference to the source's own table, and both of these
        // are then replaced.
        m_dialog = m_source;
        m_dialog.caption = Tr(m_source.caption);
        // From here the template refers to this object's own array. The object must stay where it
        // is, since a copy of it would go on referring to the first object's controls until its
        // own Get was called.
        m_dialog.controls = m_controls;
        return &m_dialog;
    }

private:
    // Sends each label straight to Tr except the version line, which is put together from a
    // translated format and the version number.
    const char* TranslatedLabel(const char* label) {
        // The string_view makes this a comparison of characters, not of addresses, so it does not
        // depend on both pointers leading to the same literal. Any other label in any template
        // with exactly this text would be treated as the version line too.
        if (std::string_view(label) != kAboutControls[1].label) return Tr(label);
        const char* format = Tr(kVersionLabelFormat);
        // The format serves as the key and also as the starting value, which is a copy that can be
        // edited without touching the text Tr returned. If the format was met before, nothing is
        // inserted and added is false.
        auto [entry, added] = m_versionLabels.try_emplace(format, format);
        // Only a new entry is filled in. Older entries are left alone because pointers to their
        // text have already been handed out.
        if (added) {
            // In the untranslated format "%s" stands at position 17; replacing its 2 characters
            // with "1.1" gives "Scalvane Version 1.1". A translation that lacks "%s" is kept as it
            // is and shows no version.
            const std::string::size_type at = entry->second.find("%s");
            if (at != std::string::npos) entry->second.replace(at, 2, SCALVANE_VERSION);
        }
        // The pointer outlasts this call because a std::map never moves its entries when others
        // are added, and nothing here erases or edits an entry once it is filled in.
        return entry->second.c_str();
    }

    const DialogTemplate& m_source;
    // The translated rows that callers see. A fixed array never reallocates, which is what keeps
    // pointers to single controls good between calls.
    std::array<ControlTemplate, N> m_controls{};
    DialogTemplate m_dialog{};
    std::map<std::string, std::string> m_versionLabels;   // by format, one per language met; kept for good
};

}  // namespace

// The translated copy is refreshed only for the number asked for. After a change of language a
// caller has to ask again for each template it uses; asking for the main window leaves the About
// box's labels as they were.
const DialogTemplate* FindDialogTemplate(int id) {
    // Both objects are built once, at the first call, whichever number it asks for, and then live
    // until the program ends. std::size takes N from the table itself, so a control added to the
    // table needs no change here.
    static TranslatedDialog<std::size(kMainControls)> mainDialog(kMainDialog);
    static TranslatedDialog<std::size(kAboutControls)> aboutDialog(kAboutDialog);
    if (id == IDD_SCALVANE_DIALOG) return mainDialog.Get();
    if (id == IDD_ABOUTBOX) return aboutDialog.Get();
    // Null for any number other than the two templates.
    return nullptr;
}

// Works on a translated template or on any other. With one from FindDialogTemplate the result
// points into the array that Get refills, so its label follows later calls as well.
const ControlTemplate* FindControlTemplate(const DialogTemplate& dialog, int controlId) {
    // The first row with the number wins. The second test keeps IDC_STATIC from matching: many
    // frames share it, so a search for it finds nothing and does not return whichever frame comes
    // first.
    for (const ControlTemplate& c : dialog.controls)
        if (c.id == controlId && c.id != IDC_STATIC) return &c;
    return nullptr;
}

// Draws on two sources in turn: the translated texts above, then the built-in catalogue. The text
// is returned as a copy, so one already fetched keeps its language when the language changes.
std::string LoadResourceString(int id) {
    for (const StringEntry& s : kStrings)
        if (s.id == id) return Tr(s.text);
    // Every number not in kStrings comes here, not just category numbers. 1000 to 1009 give their
    // category text and the rest, 1010 for example, an empty string, which is how a caller learns
    // that there is no such text.
    return BuiltInCategoryText(id);  // the catalogue is data: not translated
}

// The rows hold no text to translate, so the constant table itself is handed out as a view, good
// for the whole run.
std::span<const ShortcutEntry> FindShortcutTable(int id) {
    if (id == IDR_ACCELERATOR) return kShortcuts;
    // An unknown number gives a view of no rows, which a loop passes over without a special case.
    return {};
}

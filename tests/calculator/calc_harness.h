// A calculator on the in-memory host, without the main dialog: a small events object runs the
// calculator's own start-up step and routes through the calculator's own rows of the event table. Keys are pressed by clicking
// the real buttons, so hidden and disabled keys take no clicks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "calculator/calculator.h"
#include "engine/engine.h"
#include "platform/memory_host.h"

class CalculatorEvents : public DialogEvents {
public:
    explicit CalculatorEvents(MemoryHost& host) : m_host(host), m_calc(host, m_engine) {}

    bool OnControlsReady() override {
        m_calc.OnControlsReady();
        return true;
    }
    void OnNotify(int control, Notify code) override { m_calc.OnNotify(control, code); }

    KeypadCalculator& Calc() { return m_calc; }

private:
    MemoryHost& m_host;
    Engine m_engine;
    KeypadCalculator m_calc;
};

// Key names: digits, "=", "+", "-", "X", "/", "MC", "MS", "M+", "M-", "CE", "C", ".", "+/-",
// "E", "MR"; the function keys by their labels in either mode ("hyperbolic", "arc", "sin" ...,
// "and", "not", "<<" ...) with the hex letters as "a" to "f"; "[dec]", "[shex]", "[uhex]",
// "[bin]" click a mode radio.
inline int KeyId(const std::string& key) {
    static const std::map<std::string, int> kKeys = {
        {"0", IDC_KEY_0}, {"1", IDC_KEY_1}, {"2", IDC_KEY_2}, {"3", IDC_KEY_3}, {"4", IDC_KEY_4},
        {"5", IDC_KEY_5}, {"6", IDC_KEY_6}, {"7", IDC_KEY_7}, {"8", IDC_KEY_8}, {"9", IDC_KEY_9},
        {"=", IDC_KEY_EQUALS}, {"+", IDC_KEY_PLUS}, {"-", IDC_KEY_MINUS}, {"X", IDC_KEY_TIMES},
        {"/", IDC_KEY_DIVIDE}, {"MC", IDC_KEY_MEMORY_CLEAR}, {"MS", IDC_KEY_MEMORY_STORE},
        {"M+", IDC_KEY_MEMORY_ADD}, {"M-", IDC_KEY_MEMORY_SUBTRACT}, {"CE", IDC_KEY_CLEAR_ENTRY},
        {"C", IDC_KEY_CLEAR}, {".", IDC_KEY_POINT}, {"+/-", IDC_KEY_CHANGE_SIGN}, {"E", IDC_KEY_EXPONENT},
        {"MR", IDC_KEY_MEMORY_RECALL}, {"hyperbolic", IDC_KEY_HYPERBOLIC}, {"arc", IDC_KEY_ARC},
        {"a", IDC_KEY_HEX_A}, {"b", IDC_KEY_HEX_B}, {"c", IDC_KEY_HEX_C}, {"sin", IDC_KEY_SIN},
        {"d", IDC_KEY_HEX_D}, {"cos", IDC_KEY_COS}, {"e", IDC_KEY_HEX_E}, {"tan", IDC_KEY_TAN},
        {"f", IDC_KEY_HEX_F}, {"ln", IDC_KEY_LN}, {"and", IDC_KEY_AND}, {"log10", IDC_KEY_LOG10},
        {"or", IDC_KEY_OR}, {"exp", IDC_KEY_EXP}, {"xor", IDC_KEY_XOR}, {"sqrt", IDC_KEY_SQRT},
        {"not", IDC_KEY_NOT}, {"sgn", IDC_KEY_SGN}, {"<<", IDC_KEY_SHIFT_LEFT}, {"abs", IDC_KEY_ABS},
        {">>", IDC_KEY_SHIFT_RIGHT}, {"[dec]", IDC_MODE_DECIMAL}, {"[shex]", IDC_MODE_SIGNED_HEX},
        {"[uhex]", IDC_MODE_UNSIGNED_HEX}, {"[bin]", IDC_MODE_BINARY},
    };
    auto it = kKeys.find(key);
    EXPECT_NE(it, kKeys.end()) << "unknown key name " << key;
    return it == kKeys.end() ? 0 : it->second;
}

inline std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// One calculator on its own host, started as the dialog starts it.
class CalcRig {
public:
    CalcRig() : m_events(m_host) {
        m_host.SetEvents(&m_events);
        m_host.Create();
    }
    CalcRig(const CalcRig&) = delete;
    CalcRig& operator=(const CalcRig&) = delete;

    KeypadCalculator& Calc() { return m_events.Calc(); }
    MemoryHost& Host() { return m_host; }
    // Every guard the calculator set has swallowed its one notification.
    bool GuardsClear() {
        return !m_events.Calc().AnyChangeGuardSet();
    }
    void Press(const std::string& key) {
        int id = KeyId(key);
        if (id != 0) m_host.UserClick(id);
    }
    // Presses each key and returns the display after each.
    std::vector<std::string> PressAll(const std::string& keys) {
        std::vector<std::string> shown;
        for (const std::string& key : SplitWords(keys)) {
            Press(key);
            shown.push_back(Display());
        }
        return shown;
    }
    // Types into the display as a user would, over a selection of all of it.
    void TypeIntoDisplay(const std::string& text) {
        m_host.SelectText(IDC_DISPLAY, 0, -1);
        m_host.UserType(IDC_DISPLAY, text);
    }
    std::string Display() { return m_host.GetControl(IDC_DISPLAY).text; }
    std::string Memory() { return m_host.GetControl(IDC_MEMORY).text; }
    std::string Operand() { return m_host.GetControl(IDC_OPERAND).text; }
    std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const auto& m : m_host.Messages()) texts.push_back(m.text);
        return texts;
    }
    // "P" for each plain beep, "S" for each stop sound, in order.
    std::string BeepLetters() {
        std::string letters;
        for (BeepKind b : m_host.Beeps()) letters += b == BeepKind::Stop ? 'S' : 'P';
        return letters;
    }

private:
    MemoryHost m_host;
    CalculatorEvents m_events;
};

// A key sequence from a fresh start: the display after each key (blank-separated, '' for an
// empty display), the messages and beeps of the whole sequence, and the memory at the end.
struct KeyCase {
    const char* tag;
    const char* keys;
    const char* displays;
    std::vector<std::string> messages = {};
    const char* beeps = "";
    const char* memory = nullptr;  // not checked when null
};

inline void RunKeyCase(const KeyCase& c) {
    CalcRig rig;
    std::vector<std::string> expected = SplitWords(c.displays);
    for (std::string& d : expected)
        if (d == "''") d.clear();
    EXPECT_EQ(rig.PressAll(c.keys), expected) << c.tag;
    EXPECT_EQ(rig.MessageTexts(), c.messages) << c.tag;
    EXPECT_EQ(rig.BeepLetters(), c.beeps) << c.tag;
    EXPECT_TRUE(rig.GuardsClear()) << c.tag;
    if (c.memory != nullptr) {
        EXPECT_EQ(rig.Memory(), c.memory) << c.tag;
    }
}

inline std::string Overflow(const std::string& value) { return "The value " + value + " overflows the hex accumulator."; }

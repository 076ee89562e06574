// Typing and pasting into the display: the per-mode character check and the replay of the text
// as keys once an "=" arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "tests/calculator/calc_harness.h"

namespace {

struct TypedCase {
    const char* tag;
    const char* keys;  // pressed first
    std::string text;
    bool paste;  // one change for the whole text, rather than one per character
    const char* expected;
    const char* beeps = "";
    std::vector<std::string> messages = {};
};

TEST(DisplayInput, Replay) {
    const TypedCase cases[] = {
        {"sum typed", "", "12+30=", false, "42"},
        {"return is plus when nothing pends", "", "5+3\r=", false, "11"},
        {"return is the pending operator", "2 X", "3\r=", false, "18"},
        {"no equals, no replay", "", "5*", false, "5*"},
        {"return stays in the text until equals", "", "5\r", false, "5\r\n"},
        {"exponent and point typed", "", "1.5e3+1=", false, "1501"},
        {"characters without a key dropped", "", "1x2=", false, "12"},
        {"question mark of the table dropped", "", "1?2=", false, "12"},
        {"paste: text after the first equals dropped", "", "2+2=5", true, "4"},
        {"typing on after equals extends the result", "", "2+2=5", false, "45"},
        {"unsigned: flagged letter replaced by the next key", "[uhex]", "1G2=", false, "12", "S"},
        {"unsigned letters in either case", "[uhex]", "a+B=", false, "15"},
        {"binary: flagged digit replaced by the next key", "[bin]", "1021=", false, "101", "S"},
        // Pasted, the 2 stays and is replayed as a digit; the binary reading counts it as 0.
        {"binary: pasted digit 2 replayed", "[bin]", "12+1=", true, "11", "S"},
        {"binary: point and exponent are no keys", "[bin]", "1.1e=", true, "11", "SS"},
        {"signed: overlong typed run refused", "[shex]", "123456789", false, "0", "", {Overflow("123456789")}},
        {"signed: overlong pasted run refused before replay", "[shex]", "123456789+1=", true, "0", "",
         {Overflow("123456789+1=")}},
    };
    for (const TypedCase& c : cases) {
        CalcRig rig;
        rig.PressAll(c.keys);
        rig.Host().ClearRecords();
        if (c.paste)
            rig.Host().UserReplaceText(IDC_DISPLAY, c.text);
        else
            rig.TypeIntoDisplay(c.text);
        EXPECT_EQ(rig.Display(), c.expected) << c.tag;
        EXPECT_EQ(rig.BeepLetters(), c.beeps) << c.tag;
        EXPECT_EQ(rig.MessageTexts(), c.messages) << c.tag;
    }
}

TEST(DisplayInput, FlaggedCharacterIsSelected) {
    CalcRig rig;
    rig.Press("[uhex]");
    rig.TypeIntoDisplay("1G");
    const MemoryHost::Control& display = rig.Host().GetControl(IDC_DISPLAY);
    EXPECT_EQ(display.selStart, 1);
    EXPECT_EQ(display.selEnd, 2);
    EXPECT_EQ(rig.BeepLetters(), "S");
    rig.Host().UserType(IDC_DISPLAY, "2");
    EXPECT_EQ(rig.Display(), "12");
}

TEST(DisplayInput, ResultLeavesTheCaretAtItsEnd) {
    CalcRig rig;
    rig.TypeIntoDisplay("100+23=");
    const MemoryHost::Control& display = rig.Host().GetControl(IDC_DISPLAY);
    EXPECT_EQ(display.text, "123");
    EXPECT_EQ(display.selStart, 3);
    EXPECT_EQ(display.selEnd, 3);
}

TEST(DisplayInput, TypedTextDoesNotStartAnEntry) {
    // Typed digits stand in the display without keying a number, so a keypad digit replaces them.
    CalcRig rig;
    rig.TypeIntoDisplay("7");
    EXPECT_FALSE(rig.Calc().Registers().m_entering);
    rig.Press("8");
    EXPECT_EQ(rig.Display(), "8");
    rig.TypeIntoDisplay("5*");
    EXPECT_EQ(rig.Calc().Registers().m_pendingOperator, 0);
    EXPECT_EQ(rig.Calc().Registers().m_accumulator, "");
}

// A pasted text does what pressing its keys one by one does (the keypad dispatch, which does
// not look at the buttons' enabled state), from the same start.
TEST(DisplayInput, PasteMatchesKeys) {
    const struct {
        const char* tag;
        const char* start;  // keys pressed before, on the buttons
        const char* text;
        const char* keys;  // the same, pressed through the dispatch
        int flagged = 0;   // stop sounds of the character check, ahead of the replay
    } cases[] = {
        {"decimal points and exponents refused", "", "1.2.3e4e5+6=", "1 . 2 . 3 E 4 E 5 + 6 ="},
        {"decimal leading exponent refused", "", "e5.5=", "E 5 . 5 ="},
        {"decimal chain", "", "12+3.4.5*2=", "1 2 + 3 . 4 . 5 X 2 ="},
        {"decimal after an operator", "2 +", "3e2=", "3 E 2 ="},
        {"binary digits 2 to 9 replayed", "[bin]", "1021.1=", "1 0 2 1 1 =", 2},
        {"signed hex letters", "[shex]", "7a+b=", "7 a + b ="},
        {"unsigned refused operand", "[uhex]", "FFFFFFFF+1=", "f f f f f f f f + 1 ="},
        {"signed refused result", "[shex]", "3-5=", "3 - 5 ="},
    };
    for (const auto& c : cases) {
        CalcRig pasted, pressed;
        pasted.PressAll(c.start);
        pressed.PressAll(c.start);
        pasted.Host().ClearRecords();
        pressed.Host().ClearRecords();
        pasted.Host().UserReplaceText(IDC_DISPLAY, c.text);
        for (const std::string& key : SplitWords(c.keys)) {
            int id = KeyId(key);
            if (id >= IDC_KEY_FIRST_FUNCTION && id <= IDC_KEY_LAST_FUNCTION)
                pressed.Calc().OnFunctionKey(id);
            else
                pressed.Calc().OnKeypad(id);
        }
        EXPECT_EQ(pasted.Display(), pressed.Display()) << c.tag;
        EXPECT_EQ(pasted.Operand(), pressed.Operand()) << c.tag;
        EXPECT_EQ(pasted.MessageTexts(), pressed.MessageTexts()) << c.tag;
        EXPECT_EQ(pasted.BeepLetters(), std::string(c.flagged, 'S') + pressed.BeepLetters()) << c.tag;
        const KeypadCalculator &a = pasted.Calc(), &b = pressed.Calc();
        EXPECT_EQ(a.Registers().m_accumulator, b.Registers().m_accumulator) << c.tag;
        EXPECT_EQ(a.Registers().m_operand, b.Registers().m_operand) << c.tag;
        EXPECT_EQ(a.Registers().m_pendingOperator, b.Registers().m_pendingOperator) << c.tag;
        EXPECT_EQ(a.Registers().m_entering, b.Registers().m_entering) << c.tag;
        EXPECT_EQ(a.Registers().m_afterEquals, b.Registers().m_afterEquals) << c.tag;
    }
}

// The operand and memory fields take no typing; a write that skips the guard is replayed there.
TEST(DisplayInput, UnguardedFieldWriteIsReplayed) {
    CalcRig rig;
    rig.Host().SetText(IDC_MEMORY, "2+3=");
    EXPECT_EQ(rig.Memory(), "5");
    EXPECT_EQ(rig.Display(), "5");
    rig.Host().SetText(IDC_OPERAND, "4*");
    EXPECT_EQ(rig.Operand(), "") << "an operator leaves the field empty";
    EXPECT_EQ(rig.Calc().Registers().m_pendingOperator, '*');
    EXPECT_TRUE(rig.GuardsClear());
}

// A long paste must finish in linear time and leave the calculator usable. The times are
// printed for the record; only the results are checked.
TEST(DisplayInput, LongPastesFinish) {
    std::string sum;
    for (int i = 0; i < 50000; ++i) sum += i == 0 ? "1" : "+1";
    sum += '=';
    const struct {
        const char* tag;
        const char* mode;
        std::string text;
        const char* expected;  // nullptr: the display holds the pasted number
    } cases[] = {
        {"decimal, one long number", "", std::string(99999, '9') + "=", nullptr},
        {"decimal, 50000 additions", "", sum, "50000"},
        {"decimal, long number with points and exponents", "", std::string(50000, '1') + std::string(49999, '.') + "=", nullptr},
        {"unsigned hex, 50000 additions", "[uhex]", sum, "C350"},
        {"binary, one long number", "[bin]", std::string(99999, '1') + "=", nullptr},
        {"decimal, long number added by the engine", "", std::string(99997, '9') + "+1=", "1e+100"},
    };
    for (const auto& c : cases) {
        CalcRig rig;
        rig.PressAll(c.mode);
        const auto start = std::chrono::steady_clock::now();
        rig.Host().UserReplaceText(IDC_DISPLAY, c.text);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "[ timing ] " << c.tag << ": " << c.text.size() << " characters in " << seconds << " s\n";
        if (c.expected != nullptr) {
            EXPECT_EQ(rig.Display(), c.expected) << c.tag;
        } else {
            // "=" with nothing pending shows the number as keyed; extra points beep and are left out.
            std::string keyed = c.text.substr(0, c.text.size() - 1);
            if (keyed.find('.') != std::string::npos) keyed = keyed.substr(0, keyed.find('.') + 1);
            EXPECT_EQ(rig.Display(), keyed) << c.tag;
        }
        rig.PressAll("C 1 + 1 =");
        EXPECT_EQ(rig.Display(), rig.Calc().Mode() == CalcMode::Binary ? "10" : "2") << c.tag;
    }
}

// A host that cannot tell what changed in an edit: the display's summary then reads the whole
// text on every change. Following the changes one by one must come to the same in every respect.
class BlindHost : public MemoryHost {
public:
    TextChange LastTextChange(int) override { return {}; }
};

struct Rig {
    explicit Rig(MemoryHost& h) : host(h), events(h) {
        host.SetEvents(&events);
        host.Create();
    }
    MemoryHost& host;
    CalculatorEvents events;
};

std::string StateOf(Rig& rig) {
    const MemoryHost::Control& display = rig.host.GetControl(IDC_DISPLAY);
    const KeypadCalculator& calc = rig.events.Calc();
    std::string beeps;
    for (BeepKind b : rig.host.Beeps()) beeps += b == BeepKind::Stop ? 'S' : 'P';
    std::string messages;
    for (const auto& m : rig.host.Messages()) messages += m.text + "|";
    return "display [" + display.text + "] sel " + std::to_string(display.selStart) + "-" +
           std::to_string(display.selEnd) + " beeps " + beeps + " messages " + messages + " acc [" +
           calc.Registers().m_accumulator + "] operand [" + calc.Registers().m_operand + "] pending " +
           std::string(1, calc.Registers().m_pendingOperator ? calc.Registers().m_pendingOperator : '0') + " entering " +
           std::to_string(calc.Registers().m_entering) + " mode " + std::to_string(ModeIndex(calc.Mode()));
}

TEST(DisplayInput, FollowingChangesMatchesReadingTheWholeText) {
    MemoryHost followingHost;
    BlindHost blindHost;
    Rig following(followingHost), blind(blindHost);
    std::mt19937 random(20261222);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const std::string alphabet = "0123456789ABCDEFabcdef0123456789+-*/G.xe\r";
    for (int step = 0; step < 4000; ++step) {
        const int length = static_cast<int>(followingHost.GetControl(IDC_DISPLAY).text.size());
        const int roll = pick(100);
        std::string what;
        std::function<void(MemoryHost&)> act;
        if (roll < 6) {
            const int radio = IDC_MODE_FIRST + pick(kCalcModeCount);
            what = "mode " + std::to_string(radio);
            act = [=](MemoryHost& h) { h.UserClick(radio); };
        } else if (roll < 9) {
            const int key = IDC_KEY_0 + pick(25);  // the keypad, "=" and the memory keys included
            what = "key " + std::to_string(key);
            act = [=](MemoryHost& h) { h.UserClick(key); };
        } else if (roll < 13) {
            std::string text;
            for (int i = pick(14); i > 0; --i) text += alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))];
            if (pick(4) == 0) text += '=';
            what = "paste " + text;
            act = [=](MemoryHost& h) { h.UserReplaceText(IDC_DISPLAY, text); };
        } else {
            // Mostly at the end, sometimes over a selection anywhere.
            int start = length, end = length;
            if (roll < 35) {
                start = pick(length + 1);
                end = start + pick(length - start + 1);
            }
            std::string keys(1, alphabet[static_cast<size_t>(pick(static_cast<int>(alphabet.size())))]);
            if (pick(60) == 0) keys = "=";
            what = "type " + keys + " at " + std::to_string(start) + "-" + std::to_string(end);
            act = [=](MemoryHost& h) {
                h.SelectText(IDC_DISPLAY, start, end);
                h.UserType(IDC_DISPLAY, keys);
            };
        }
        act(followingHost);
        act(blindHost);
        ASSERT_EQ(StateOf(following), StateOf(blind)) << "step " << step << ": " << what;
    }
}

}  // namespace

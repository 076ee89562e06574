// Key sequences on the keypad, the function keys and the mode radios: the display after every
// key, the messages and beeps on the way, the memory at the end.
#include <gtest/gtest.h>

#include "tests/calculator/calc_harness.h"

namespace {

// Feeds key sequences, written as words separated by spaces, to the calculator and compares what
// it shows and keeps with fixed tables. A KeyCase row pairs the keys with the display text
// expected after each of them, so both lists need the same number of words; messages, beep letters
// and the final memory follow where they matter. Words in brackets are mode radios, and their
// display word is the converted number. State carries over from key to key, so the order within a
// row is part of the case. The tests on controls, empty fields and registers use a CalcRig
// directly, a fresh one for each case or block.
TEST(Keypad, DecimalChains) {
    // An equals key stores its result in the accumulator and keeps both operator and operand: 2 +
    // 3 = gives 5, and a second = gives 5 + 3 = 8. A number keyed after the result becomes the new
    // operand, so 7 = gives 5 + 7 = 12. CE zeroes the accumulator but leaves operator and operand,
    // hence 5 + CE = is 0 + 5. Results are carried on as the text shown, which is why 0.333333
    // times 3 is 0.999999 and not 1.
    const KeyCase cases[] = {
        {"equals at start", "=", "0"},
        {"repeated equals reuses the operand", "2 + 3 = =", "2 2 3 5 8"},
        {"strictly left to right", "2 + 3 X 4 =", "2 2 3 5 4 20"},
        {"operator after equals starts a chain", "2 + 3 = X 4 =", "2 2 3 5 5 4 20"},
        {"number after equals meets the old operator", "2 + 3 = 7 =", "2 2 3 5 7 12"},
        {"two operators reuse the operand", "5 + +", "5 5 10"},
        {"minus is accumulator minus operand", "9 - 4 = =", "9 9 4 5 1"},
        {"divide is accumulator by operand", "8 / 2 =", "8 8 2 4"},
        {"CE keeps the operand", "5 + 3 CE 4 =", "5 5 3 0 4 4"},
        {"CE zeroes the accumulator", "5 + CE =", "5 5 0 5"},
        {"C drops the pending operator", "2 + 3 C 4 =", "2 2 3 0 4 4"},
        {"values carried as six-digit texts", "1 / 3 = X 3 =", "1 1 3 0.333333 0.333333 3 0.999999"},
        {"division by zero is the engine's clamp", "5 / 0 =", "5 5 0 1e+100"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// An infinite result travels on as 1e+100 or -1e+100: as the text "inf" it would read back as
// an unassigned name (12345), and "-inf" times 2 would give -24690.
TEST(Keypad, DecimalNonFiniteResults) {
    // The keyed text 1e400 stays as it is until an operation computes with it; the result is then
    // replaced by the finite number. From there on it is ordinary arithmetic: -1e+100 times 2 is
    // -2e+100, and 1e+100 - 1 still shows 1e+100 in six digits. In the memory case M- meets an
    // empty memory, which counts as 0, so the stored value is negative.
    const KeyCase cases[] = {
        {"negative infinity carried with its sign", "0 - 1 E 4 0 0 = X 2 =",
         "0 0 1 1e 1e4 1e40 1e400 -1e+100 -1e+100 2 -2e+100"},
        {"positive infinity", "1 E 4 0 0 + 0 = - 1 =", "1 1e 1e4 1e40 1e400 1e400 0 1e+100 1e+100 1 1e+100"},
        {"repeated equals keeps a number", "0 - 1 E 4 0 0 = =", "0 0 1 1e 1e4 1e40 1e400 -1e+100 -1e+100"},
        {"function key result", "1 E 4 0 0 sqrt + 1 =", "1 1e 1e4 1e40 1e400 1e+100 1e+100 1 1e+100"},
        {"memory keeps the number", "1 E 4 0 0 M- CE MR", "1 1e 1e4 1e40 1e400 1e400 0 -1e+100", {}, "", "-1e+100"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// The sign key works on the mantissa until E has been keyed and on the exponent afterwards, so
// -2e-3 becomes -2e3 and the leading minus stays. A refused E or second point leaves the display
// alone and gives the beep with the letter P, not the stop sound S. Computed results write the
// exponent with a sign and three digits (1e+010), unlike keyed ones (1e10), so the toggle has to
// handle both forms.
TEST(Keypad, DecimalEntry) {
    const KeyCase cases[] = {
        {"exponent cannot start a number", "E", "0", {}, "P"},
        {"exponent cannot follow a result", "2 + 3 = E", "2 2 3 5 5", {}, "P"},
        {"negative exponent", "1 E +/- 3", "1 1e 1e- 1e-3"},
        {"sign of the exponent toggles", "1 E 5 +/- +/-", "1 1e 1e5 1e-5 1e5"},
        {"sign of mantissa then exponent", "2 +/- E +/- 3 +/-", "2 -2 -2e -2e- -2e-3 -2e3"},
        {"plain number toggles", "4 +/- +/-", "4 -4 4"},
        {"second point beeps", "1 . 5 .", "1 1. 1.5 1.5", {}, "P"},
        {"point after the exponent accepted", "1 E 2 . 5", "1 1e 1e2 1e2. 1e2.5"},
        // Toggling "+010" must give "-010", not "-+010", which no one can read back.
        {"engine exponent toggles its sign", "1 E 1 0 X 1 = +/- X 1 =", "1 1e 1e1 1e10 1e10 1 1e+010 1e-010 1e-010 1 1e-010"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// The memory keys change the memory and leave the display alone, MR excepted. Pressing M+ twice on
// a memory of 2 with 3 displayed gives 2 + 3 + 3 = 8. Neither MS nor MR closes the entry: after MS
// a 4 turns 9 into 94, and after MR a 3 turns the recalled 12 into 123, so the sum is 12 + 123 =
// 135.
TEST(Keypad, Memory) {
    const KeyCase cases[] = {
        {"recall of an empty memory does nothing", "7 MR", "7 7", {}, "", ""},
        {"C clears the memory", "7 MS C MR", "7 7 0 0", {}, "", ""},
        {"M+ on an empty memory stores the display", "4 M+", "4 4", {}, "", "4"},
        {"MS leaves the entry open", "9 MS 4", "9 9 94", {}, "", "9"},
        {"M- is memory minus display", "9 MS CE 4 M-", "9 9 0 4 4", {}, "", "5"},
        {"M+ is display plus memory", "2 MS CE 3 M+ M+", "2 2 0 3 3 3", {}, "", "8"},
        {"MC empties", "2 MS MC", "2 2 2", {}, "", ""},
        {"recalled value takes more digits", "1 2 MS + MR 3 =", "1 12 12 12 12 123 135", {}, "", "12"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// A refusal shows its message and puts 0 in the display; in the signed rows it also sounds the
// stop beep. Unsigned and binary results must still fit the signed range: hex 40000000 + 40000000
// is 2147483648, one too many. A negative result wraps first, so 1 - 2 and binary 1111 - 10000 (15
// - 16) both name 4294967295. With FFFFFFFF + 1 the message names the operand, while the sum wraps
// to 0.
TEST(Keypad, IntegerArithmetic) {
    const KeyCase cases[] = {
        {"signed F is minus one", "[shex] f + 3 =", "0 F F 3 2"},
        {"signed division by zero keeps memory", "[shex] 5 MS CE 8 / 0 =", "0 5 5 0 8 8 0 0", {"Division by zero."}, "S", "5"},
        {"signed smallest by minus one", "[shex] 8 0 0 0 0 0 0 0 / f =",
         "0 8 80 800 8000 80000 800000 8000000 80000000 80000000 F 0", {Overflow("2147483648")}, "S"},
        {"signed sign change", "[shex] 5 +/- +/-", "0 5 FFFFFFFB 5"},
        {"unsigned operand too large, sum wraps", "[uhex] f f f f f f f f + 1 =",
         "0 F FF FFF FFFF FFFFF FFFFFF FFFFFFF FFFFFFFF FFFFFFFF 1 0", {Overflow("4294967295")}},
        {"unsigned sum beyond the signed range", "[uhex] 4 0 0 0 0 0 0 0 + 4 0 0 0 0 0 0 0 =",
         "0 4 40 400 4000 40000 400000 4000000 40000000 40000000 4 40 400 4000 40000 400000 4000000 40000000 0",
         {Overflow("2147483648")}},
        {"unsigned division by zero", "[uhex] 0 / 0 =", "0 0 0 0 0", {"Division by zero."}, "S"},
        {"unsigned negative result refused by the conversion", "[uhex] 1 - 2 =", "0 1 1 2 0", {Overflow("4294967295")}},
        {"unsigned sign key disabled", "[uhex] 5 +/-", "0 5 5"},
        {"binary wrap refused by the conversion", "[bin] 1 1 1 1 - 1 0 0 0 0 =",
         "0 1 11 111 1111 1111 1 10 100 1000 10000 0", {Overflow("4294967295")}},
        {"binary sum", "[bin] 1 + 1 =", "0 1 1 1 10"},
        {"binary digit 2 disabled", "[bin] 2", "0 0"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// Signed Hex computes exactly on the signed values and shows every result that 32 bits hold;
// a result beyond them is refused by its exact value, and bitwise results read as signed.
TEST(Keypad, SignedHexNegatives) {
    // The first digit of a signed result carries the sign, so a single digit from 8 to F stands
    // for -8 to -1: F is -1, E is -2, C is -4. Hence 7 xor F, which is 7 xor -1 = -8, shows 8. The
    // sign key instead writes all eight digits (FFFFFFF7 for -9), and both forms read back the
    // same. The quotient -9 / 2 is -4, shown as C; rounding down would give -5, shown as B.
    const KeyCase cases[] = {
        {"one minus two", "[shex] 1 - 2 =", "0 1 1 2 F"},
        {"three minus five", "[shex] 3 - 5 =", "0 3 3 5 E"},
        {"minus one squared", "[shex] f X f =", "0 F F F 1"},
        {"negative result chains on", "[shex] 1 - 2 = - 1 =", "0 1 1 2 F F 1 E"},
        {"negative quotient truncates toward zero", "[shex] 9 +/- / 2 =", "0 9 FFFFFFF7 FFFFFFF7 2 C"},
        {"smallest value reached", "[shex] 8 0 0 0 0 0 0 1 - 1 =",
         "0 8 80 800 8000 80000 800000 8000000 80000001 80000001 1 80000000"},
        {"largest plus one names the exact sum", "[shex] 7 f f f f f f f + 1 =",
         "0 7 7F 7FF 7FFF 7FFFF 7FFFFF 7FFFFFF 7FFFFFFF 7FFFFFFF 1 0", {Overflow("2147483648")}, "S"},
        {"smallest minus one names the exact difference", "[shex] 8 0 0 0 0 0 0 0 - 1 =",
         "0 8 80 800 8000 80000 800000 8000000 80000000 80000000 1 0", {Overflow("-2147483649")}, "S"},
        {"product beyond 32 bits names the exact product", "[shex] 1 0 0 0 0 X 1 0 0 0 0 =",
         "0 1 10 100 1000 10000 10000 1 10 100 1000 10000 0", {Overflow("4294967296")}, "S"},
        {"negative memory", "[shex] 5 +/- M+", "0 5 FFFFFFFB FFFFFFFB", {}, "", "B"},
        {"not of zero", "[shex] 0 not", "0 0 F"},
        {"shift into the sign bit", "[shex] 4 0 0 0 0 0 0 0 <<", "0 4 40 400 4000 40000 400000 4000000 40000000 80000000"},
        {"shift right zero fills", "[shex] f >>", "0 F 7FFFFFFF"},
        {"xor with minus one", "[shex] 7 xor f =", "0 7 7 F 8"},
        {"negative to decimal", "[shex] 1 - 2 = [dec]", "0 1 1 2 F -1"},
        {"negative to unsigned hex keeps the text", "[shex] 1 - 2 = [uhex] [dec]", "0 1 1 2 F F 15"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

TEST(Keypad, OverlongHexEntry) {
    // Each row gets one message, at the key after the ninth digit. The refusal sets the display to
    // 0; the digit 1 is then appended to that 0, giving 01, whereas the letter starts a new number
    // and shows A alone.
    const KeyCase cases[] = {
        // The check runs before a character is appended: the ninth digit still goes in.
        {"ninth digit accepted, tenth digit refuses the run", "[shex] 1 2 3 4 5 6 7 8 9 1",
         "0 1 12 123 1234 12345 123456 1234567 12345678 123456789 01", {Overflow("123456789")}},
        // A letter key checks on its own first, so the entry has ended before the letter comes.
        {"ninth digit accepted, letter refuses the run", "[shex] 1 2 3 4 5 6 7 8 9 a",
         "0 1 12 123 1234 12345 123456 1234567 12345678 123456789 A", {Overflow("123456789")}},
        {"overlong operand refused by the operator", "[uhex] 1 2 3 4 5 6 7 8 9 +",
         "0 1 12 123 1234 12345 123456 1234567 12345678 123456789 0", {Overflow("123456789")}},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// The arc and hyperbolic keys only set flags for the next function key, in either order, and the
// next key spends them even if it has no use for them. After 1 0 arc ln, sin gives the plain sine
// of 2.30259, in radians. A function result becomes the operand only while no operation pends: in
// 2 + 9 sqrt = the display shows 3, but the operand is still the 2 taken by +, so the result is 2
// + 2 = 4.
TEST(FunctionKeys, Decimal) {
    const KeyCase cases[] = {
        {"arc hyperbolic sin is asinh", "0 . 5 arc hyperbolic sin", "0 0. 0.5 0.5 0.5 0.481212"},
        {"hyperbolic arc sin is asinh", "0 . 5 hyperbolic arc sin", "0 0. 0.5 0.5 0.5 0.481212"},
        {"arc does not reach ln, and is spent", "1 0 arc ln sin", "1 10 10 2.30259 0.743977"},
        {"log10 key is base 10", "1 0 0 0 log10", "1 10 100 1000 3"},
        {"sqrt of a negative is the engine's 0", "4 +/- sqrt", "4 -4 0"},
        {"arc cos out of domain", "2 arc cos", "2 2 1e+100"},
        {"hyperbolic tan", "1 hyperbolic tan", "1 1 0.761594"},
        {"result is the operand of a new chain", "9 sqrt + 2 =", "9 3 3 2 5"},
        {"result is not taken while an operation pends", "2 + 9 sqrt =", "2 2 9 3 4"},
        {"keypad key clears the modifiers", "arc 5 sin", "0 5 -0.958924"},
        {"other function key clears the modifiers", "4 arc sqrt sin", "4 4 2 0.909297"},
        {"digit after a result starts a number", "4 sqrt 5", "4 2 5"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

// Binary 1100 or 11 is 15 and shows 01111: without the leading 0 the text would read as a negative
// number in the signed form. In the case of 5 + 3 not, the refused 4294967292 is 4294967295 - 3,
// the complement of the 3 just keyed and not of the sum 8. Keys that are disabled or hidden in a
// mode leave the display unchanged.
TEST(FunctionKeys, Integer) {
    const KeyCase cases[] = {
        {"signed not of minus one", "[shex] f not", "0 F 0"},
        {"unsigned shift left beyond range", "[uhex] 4 0 0 0 0 0 0 0 <<", "0 4 40 400 4000 40000 400000 4000000 40000000 0",
         {Overflow("2147483648")}},
        {"unsigned shift right", "[uhex] 7 >>", "0 7 3"},
        {"unsigned and", "[uhex] 6 and 3 =", "0 6 6 3 2"},
        {"unsigned xor of letters", "[uhex] c xor a =", "0 C C A 6"},
        {"binary or through the signed hex form", "[bin] 1 1 0 0 or 1 1 =", "0 1 11 110 1100 1100 1 11 01111"},
        {"unary key completes the pending operation first", "[uhex] 5 + 3 not", "0 5 5 3 0", {Overflow("4294967292")}},
        {"binary letters disabled", "[bin] 1 a", "0 1 1"},
        {"hyperbolic hidden in hex", "[shex] 5 hyperbolic", "0 5 5"},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

TEST(ModeSwitch, Conversions) {
    // A decimal number becomes the shortest text that reads back with its sign, so -5 turns into B
    // and 255 into 011111111, with a 0 in front to keep it positive. Binary is read as unsigned on
    // the way to decimal, which is why -1 comes back as 15, but as signed on the way to signed
    // hex. The accumulator is not converted: its text 10 is read as hex 16 after the switch, so
    // adding 1 shows 11, hex for 17. An operator copies the display into the operand, so -5 is
    // then refused twice, once per field.
    const KeyCase cases[] = {
        {"minus five to signed hex and back", "5 +/- [shex] [dec]", "5 -5 B -5"},
        {"minus five to unsigned hex refused", "5 +/- [uhex]", "5 -5 0", {Overflow("-5")}},
        {"255 to binary", "2 5 5 [bin]", "2 25 255 011111111"},
        {"minus one to binary and back", "1 +/- [bin] [dec]", "1 -1 1111 15"},
        // A negative power of 16 widens by a whole digit, so that its text reads back the same.
        {"minus 256 to signed hex and back", "2 5 6 +/- [shex] [dec]", "2 25 256 -256 F00 -256"},
        {"minus 4096 to signed hex and back", "4 0 9 6 +/- [shex] [dec]", "4 40 409 4096 -4096 F000 -4096"},
        {"minus 65536 to signed hex and back", "6 5 5 3 6 +/- [shex] [dec]", "6 65 655 6553 65536 -65536 F0000 -65536"},
        {"smallest signed to signed hex and back", "2 1 4 7 4 8 3 6 4 8 +/- [shex] [dec]",
         "2 21 214 2147 21474 214748 2147483 21474836 214748364 2147483648 -2147483648 80000000 -2147483648"},
        {"minus 256 to binary, signed hex, decimal", "2 5 6 +/- [bin] [shex] [dec]", "2 25 256 -256 111100000000 F00 -256"},
        {"minus 4096 to binary and signed hex", "4 0 9 6 +/- [bin] [shex]", "4 40 409 4096 -4096 1111000000000000 F000"},
        {"minus 65536 to binary and signed hex", "6 5 5 3 6 +/- [bin] [shex]",
         "6 65 655 6553 65536 -65536 11110000000000000000 F0000"},
        {"smallest signed to binary and signed hex", "2 1 4 7 4 8 3 6 4 8 +/- [bin] [shex] [dec]",
         "2 21 214 2147 21474 214748 2147483 21474836 214748364 2147483648 -2147483648 "
         "10000000000000000000000000000000 80000000 -2147483648"},
        // The digits stay between the hex modes and are read by the new mode's rule.
        {"unsigned FF read as signed minus one", "2 5 5 [uhex] [shex] [dec]", "2 25 255 FF FF -1"},
        {"signed B read as unsigned eleven", "5 +/- [shex] [uhex] [dec]", "5 -5 B B 11"},
        {"minus sixteen keeps two digits", "1 6 +/- [shex] [dec]", "1 16 -16 F0 -16"},
        {"minus 255 keeps its zero digit", "2 5 5 +/- [shex] [dec]", "2 25 255 -255 F01 -255"},
        {"signed FB kept as unsigned, read as 251", "[shex] f b [uhex] [dec]", "0 F FB FB 251"},
        {"binary 1111 is signed F, minus one", "[bin] 1 1 1 1 [shex] [dec]", "0 1 11 111 1111 F -1"},
        {"fraction truncated", "2 . 5 [shex]", "2 2. 2.5 2"},
        {"same mode only relabels", "5 [dec]", "5 5"},
        {"accumulator keeps its text", "1 0 + [shex] 1 =", "1 10 10 0A 1 11"},
        {"one message per refused field", "5 +/- + [uhex]", "5 -5 -5 0", {Overflow("-5"), Overflow("-5")}},
        {"typed huge exponent refused", "1 E 9 9 9 [shex]", "1 1e 1e9 1e99 1e999 0", {Overflow("1e999")}},
    };
    for (const KeyCase& c : cases) RunKeyCase(c);
}

TEST(ModeSwitch, EmptyFields) {
    // With two mode keys the first switch leaves the fields empty and the second decides the
    // result. An empty field turns into 0 when hex or binary goes to decimal, or binary to hex;
    // the other switches listed leave it empty.
    const struct {
        const char* tag;
        const char* keys;
        const char* fields;  // operand and memory afterwards
    } cases[] = {
        {"decimal to hex keeps them empty", "[shex]", ""},
        {"decimal to binary keeps them empty", "[bin]", ""},
        {"hex to decimal makes them 0", "[shex] [dec]", "0"},
        {"binary to decimal makes them 0", "[bin] [dec]", "0"},
        {"binary to hex makes them 0", "[bin] [uhex]", "0"},
        {"hex to binary keeps them empty", "[shex] [bin]", ""},
        {"between hex modes keeps them empty", "[shex] [uhex]", ""},
    };
    for (const auto& c : cases) {
        CalcRig rig;
        rig.PressAll(c.keys);
        EXPECT_EQ(rig.Operand(), c.fields) << c.tag;
        EXPECT_EQ(rig.Memory(), c.fields) << c.tag;
    }
}

TEST(ModeSwitch, ControlsFollowTheMode) {
    // The decimal row goes through signed hex first because the captions of the dialog template
    // stay until a mode switch rewrites them. Signed and unsigned hex differ here in the sign key
    // alone.
    const struct {
        const char* tag;
        const char* keys;
        const char* labels;  // 1037, 1043, 1048, 1055, 1056, 1057
        bool hyperbolicShown, lettersShown;
        bool pointEnabled, signEnabled, digitsEnabled, lettersEnabled;
    } cases[] = {
        {"decimal", "[shex] [dec]", "arc ln abs Trig Transcendental Misc", true, false, true, true, true, true},
        {"signed hex", "[shex]", "A and >> Hex Input Binary Bitwise Ops Unary Bitwise Ops", false, true, false, true, true, true},
        {"unsigned hex", "[uhex]", "A and >> Hex Input Binary Bitwise Ops Unary Bitwise Ops", false, true, false, false, true, true},
        {"binary", "[bin]", "A and >> Hex Input Binary Bitwise Ops Unary Bitwise Ops", false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        CalcRig rig;
        rig.PressAll(c.keys);
        MemoryHost& h = rig.Host();
        std::string labels;
        // The controls are read in the order in which the expected captions are written, joined by
        // single spaces; a reordering here needs the same change in the table.
        for (int id : {IDC_KEY_ARC, IDC_KEY_LN, IDC_KEY_ABS, IDC_GROUP_TRIG, IDC_GROUP_TRANSCENDENTAL, IDC_GROUP_MISC}) labels += (labels.empty() ? "" : " ") + h.GetControl(id).text;
        EXPECT_EQ(labels, c.labels) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_HYPERBOLIC).visible, c.hyperbolicShown) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_HEX_B).visible, c.lettersShown) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_HEX_C).visible, c.lettersShown) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_POINT).enabled, c.pointEnabled) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_EXPONENT).enabled, c.pointEnabled) << c.tag;
        EXPECT_EQ(h.GetControl(IDC_KEY_CHANGE_SIGN).enabled, c.signEnabled) << c.tag;
        for (int id = IDC_KEY_2; id <= IDC_KEY_9; ++id) EXPECT_EQ(h.GetControl(id).enabled, c.digitsEnabled) << c.tag << " " << id;
        // The same buttons are function keys in decimal and letters or bitwise keys in hex, so
        // they are enabled in both and disabled in binary.
        for (int id = IDC_KEY_ARC; id <= IDC_KEY_TAN; ++id) EXPECT_EQ(h.GetControl(id).enabled, c.lettersEnabled) << c.tag << " " << id;
        EXPECT_TRUE(h.GetControl(IDC_KEY_1).enabled) << c.tag;
        // The caption stays B in decimal too, where the key is merely hidden.
        EXPECT_EQ(h.GetControl(IDC_KEY_HEX_B).text, "B") << c.tag;
        // This relies on the radio identifiers running on from IDC_MODE_DECIMAL in the order of
        // ModeIndex.
        EXPECT_EQ(h.CheckState(IDC_MODE_DECIMAL + ModeIndex(rig.Calc().Mode())), 1) << c.tag;
    }
}

TEST(ModeSwitch, StartShowsTheTemplateUntilTheFirstSwitch) {
    CalcRig rig;
    // The full stop tells the template's caption from the one a mode switch writes. Choosing
    // decimal while already in decimal is enough to replace it.
    EXPECT_EQ(rig.Host().GetControl(IDC_GROUP_MISC).text, "Misc.");
    EXPECT_EQ(rig.Host().CheckState(IDC_MODE_DECIMAL), 1);
    rig.Press("[dec]");
    EXPECT_EQ(rig.Host().GetControl(IDC_GROUP_MISC).text, "Misc");
    // The handler itself writes the radio group back from the mode.
    rig.Calc().OnModeRadio(IDC_MODE_BINARY);
    EXPECT_EQ(rig.Host().CheckState(IDC_MODE_BINARY), 1);
    EXPECT_EQ(rig.Host().CheckState(IDC_MODE_DECIMAL), 0);
}

// The register machine's members after the steps where they matter most.
TEST(Keypad, Registers) {
    {
        CalcRig rig;
        rig.Press("=");
        // With no operator pending, = copies the display into the accumulator and does not make up
        // an operator.
        EXPECT_EQ(rig.Calc().Registers().m_accumulator, "0");
        EXPECT_TRUE(rig.Calc().Registers().m_afterEquals);
        EXPECT_EQ(rig.Calc().Registers().m_pendingOperator, 0);
    }
    {
        // A refused integer result ends the entry but keeps operator, operand and memory.
        CalcRig rig;
        rig.PressAll("[shex] 5 MS CE 8 / 0 =");
        EXPECT_EQ(rig.Calc().Registers().m_pendingOperator, '/');
        EXPECT_EQ(rig.Calc().Registers().m_accumulator, "0");
        EXPECT_EQ(rig.Operand(), "0");
        EXPECT_EQ(rig.Memory(), "5");
        EXPECT_FALSE(rig.Calc().Registers().m_entering);
        // The C is needed first, since the refused division has left its operator pending.
        rig.PressAll("C 6 / 3 =");
        EXPECT_EQ(rig.Display(), "2") << "usable after the refusal";
    }
    {
        CalcRig rig;
        rig.PressAll("1 0 arc");
        EXPECT_TRUE(rig.Calc().Registers().m_arc);
        // The ln key has no arc form, yet it must clear the flag, or a later sin would turn into
        // an arc sin. Its result also closes the entry, so the next digit starts a new number.
        rig.Press("ln");
        EXPECT_FALSE(rig.Calc().Registers().m_arc);
        EXPECT_FALSE(rig.Calc().Registers().m_entering);
    }
    {
        // The unary keys go through "=" and leave it set.
        CalcRig rig;
        rig.PressAll("[uhex] 7 >>");
        EXPECT_TRUE(rig.Calc().Registers().m_afterEquals);
        // The shift key records itself as the pending operator before it goes through =, and the
        // operator stays set afterwards, as it does for the two-operand keys.
        EXPECT_EQ(rig.Calc().Registers().m_pendingOperator, '>');
    }
}

TEST(FunctionKeys, ModifierOnAnEmptyDisplayIsDropped) {
    CalcRig rig;
    // An empty replacement leaves a display with no text at all, which differs from the 0 shown
    // after C. The modifier keys set no flag in that state, while the sign key still puts its
    // minus there.
    rig.Host().UserReplaceText(IDC_DISPLAY, "");
    rig.Press("arc");
    rig.Press("hyperbolic");
    EXPECT_FALSE(rig.Calc().Registers().m_arc);
    EXPECT_FALSE(rig.Calc().Registers().m_hyperbolic);
    EXPECT_EQ(rig.Display(), "");
    rig.Press("+/-");
    EXPECT_EQ(rig.Display(), "-") << "sign change of an empty display";
}

}  // namespace

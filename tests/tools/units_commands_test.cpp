// The subcommands of scalvane-cli that belong to the units panel: convert, find and list. They run
// the real dialog on the in-memory host, so these are end-to-end rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <fstream>

#include "tools/convert_command.h"
#include "tools/find_command.h"
#include "tools/list_command.h"

namespace {

// What the three Run helpers below hand back: the status and the whole text of both streams. The
// helpers fill it by position, so swapping `out` and `err` here would still compile and exchange
// the two streams in the tests.
struct CommandResult {
    int status;
    std::string out;
    std::string err;
};

// `args` are the words after the subcommand's name. The streams are new for each call, so nothing
// printed by an earlier request shows up in a later result. The digits test passes a plain int for
// `digits`, so ResultDigits has to stay convertible from int without a cast.
CommandResult RunConvert(const std::vector<std::string>& args, ResultDigits digits = {}) {
    std::ostringstream out, err;
    int status = RunConvertCommand(args, out, err, digits);
    return {status, out.str(), err.str()};
}

CommandResult RunFind(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = RunFindCommand(args, out, err);
    return {status, out.str(), err.str()};
}

CommandResult RunList(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = RunListCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// Runs with a chosen Scalvane.Dat: the program reads it from the current directory.
class DataDirectory {
public:
    // `m_previous` is read in the initializer list, before the body moves the process elsewhere;
    // the destructor needs that old folder to go back to.
    explicit DataDirectory(const char* fixture) : m_previous(std::filesystem::current_path()) {
        // The process id keeps test programs that run side by side apart. Within one process the
        // name is the same for every object, so keep one DataDirectory alive at a time: a second
        // would overwrite the first one's data file and remove the folder with it.
        m_dir = std::filesystem::temp_directory_path() / ("scalvane_cli_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // Whatever the fixture is called, it lands under the one name the program looks for.
        // Overwriting matters when a folder with the same process id was left behind: without the
        // option copy_file throws on an existing file.
        std::filesystem::copy_file(std::string(SCALVANE_UNITS_TEST_DATA) + "/" + fixture, m_dir / "Scalvane.Dat",
                                   std::filesystem::copy_options::overwrite_existing);
        // Changing folder comes last: a relative fixture path would no longer resolve after it,
        // and the data file is in place before a command can look for it.
        std::filesystem::current_path(m_dir);
    }
    // A data file of the text given.
    struct Text {
        // A type of its own because a fixture's name and a file's text are both `const char*`; the
        // wrapper is what lets overload resolution tell the two constructors apart. The pointer is
        // read during construction and not kept.
        const char* text;
    };
    explicit DataDirectory(Text data) : m_previous(std::filesystem::current_path()) {
        m_dir = std::filesystem::temp_directory_path() / ("scalvane_cli_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a command opens the file. Opening it this way also truncates a file that was
        // already there.
        std::ofstream(m_dir / "Scalvane.Dat") << data.text;
        std::filesystem::current_path(m_dir);
    }
    // The order counts: the process leaves the folder before it is removed. The other way round it
    // would stand in a deleted directory, and the next DataDirectory's current_path() would throw.
    ~DataDirectory() {
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_dir);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_dir;
};

// One request and what it must give. `out` is compared whole, line end included, except for the
// help row of the first test. How `errHas` is used depends on the test: most look for it as a
// piece, while UnevaluableValueSaysWhyOnOneLine takes it as the complete error stream.
struct ConvertRow {
    const char* tag;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string errHas;  // a piece the error stream must hold; empty: it must be empty
};

TEST(ConvertCommand, ConvertsLikeTheUnitsPanel) {
    // Status 2 marks a request that names nothing convertible and leaves standard output empty;
    // status 1 marks a value without a number and still prints an empty line. By a factor the
    // value goes in as it stands, 2*3*2.54 = 15.24. By a formula it has to be bracketed:
    // (2+3)*1.8+32 = 41, where 2+3*1.8+32 would give 39.4. A division by zero counts as 1e+100,
    // hence 2.54e+100 for inch to cm. With the same unit on both sides the text comes back
    // unevaluated.
    const ConvertRow rows[] = {
        {"mile_to_km", {"Distance", "mile", "km", "1"}, 0, "1.60934\n", ""},
        {"fahrenheit_to_celsius", {"Temperature", "Fahrenheit", "Celsius", "100"}, 0, "37.7778\n", ""},
        {"same_unit_mirrors", {"Distance", "inch", "inch", "2*3"}, 0, "2*3\n", ""},
        {"constant_value", {"Constants", "Universal", "c (Speed of Light)"}, 0, "2.99792e+008\n", ""},
        {"expression_value_pasted_whole", {"Distance", "inch", "cm", "2*3"}, 0, "15.24\n", ""},
        {"formula_value_bracketed", {"Temperature", "Celsius", "Fahrenheit", "2+3"}, 0, "41\n", ""},
        {"division_by_zero_is_a_number", {"Distance", "inch", "cm", "1/0"}, 0, "2.54e+100\n", ""},
        {"no_digit_gives_empty", {"Distance", "inch", "cm", "abc"}, 1, "\n", "the value 'abc' holds no number"},
        {"empty_value", {"Distance", "inch", "cm", ""}, 1, "\n", "the value '' holds no number"},
        {"unknown_category", {"Furlongs", "a", "b", "1"}, 2, "", "unknown category 'Furlongs'; valid: 'Constants', 'Distance'"},
        {"unknown_unit", {"Distance", "furlong", "km", "1"}, 2, "", "unknown unit 'furlong' in Distance; valid: 'mm', "},
        {"unknown_to_unit", {"Mass", "gram", "ton", "1"}, 2, "", "'gram', 'kilogram', 'ounce', 'pound'"},
        {"unknown_constant", {"Constants", "Computer", "TB"}, 2, "", "unknown constant 'TB' under Computer; valid: 'KB', 'MB', 'GB'"},
        {"units_need_value", {"Distance", "mile", "km"}, 2, "", "needs FROM TO VALUE"},
        {"constants_take_no_value", {"Constants", "Computer", "KB", "1"}, 2, "", "takes HEADING CONSTANT"},
        {"one_word_is_no_request", {"Distance"}, 2, "", "'Distance' is no request of the form 'VALUE FROM to TO'"},
        {"too_many_words", {"Distance", "a", "b", "c", "d"}, 2, "", "expected CATEGORY FROM TO VALUE"},
        {"help", {"--help"}, 0, "", ""},
    };
    for (const ConvertRow& row : rows) {
        CommandResult result = RunConvert(row.args);
        EXPECT_EQ(result.status, row.status) << row.tag;
        // `tag` is a `const char*`, so it is wrapped in a string to compare the characters and not
        // the addresses. The help text is long and free to change; just its usage line is looked
        // for.
        if (std::string(row.tag) == "help")
            EXPECT_NE(result.out.find("convert CATEGORY FROM TO VALUE"), std::string::npos) << row.tag;
        else
            EXPECT_EQ(result.out, row.out) << row.tag;
        // The empty case needs its own branch: find("") succeeds on any text, so the search alone
        // would accept an unexpected message.
        if (row.errHas.empty())
            EXPECT_EQ(result.err, "") << row.tag;
        else
            EXPECT_NE(result.err.find(row.errHas), std::string::npos) << row.tag << ": " << result.err;
    }
}

// A value that does not evaluate, or holds no number to evaluate, gives no number: an empty line,
// status 1, and one line that says why.
TEST(ConvertCommand, UnevaluableValueSaysWhyOnOneLine) {
    // A value needs a digit to get as far as evaluation: 'x' and 'pi' have none and are refused as
    // holding no number, while 'foo(1)' has one and brings back the evaluator's own message. The
    // value is quoted in escaped form, so an ESC byte in it reaches the terminal as the four
    // characters \x1b.
    const ConvertRow rows[] = {
        {"no_number_by_factor", {"Distance", "mile", "km", "x"}, 1, "\n",
         "scalvane-cli convert: the value 'x' holds no number\n"},
        {"no_number_by_formula", {"Temperature", "Celsius", "Kelvin", "pi"}, 1, "\n",
         "scalvane-cli convert: the value 'pi' holds no number\n"},
        {"no_number_shown_safely", {"Distance", "mile", "km", "\x1b[m"}, 1, "\n",
         "scalvane-cli convert: the value '\\x1b[m' holds no number\n"},
        {"factor_unparsable", {"Distance", "inch", "cm", "2*"}, 1, "\n",
         "scalvane-cli convert: the value '2*' cannot be evaluated: parse tree build failed\n"},
        {"formula_unparsable", {"Temperature", "Celsius", "Fahrenheit", "2+"}, 1, "\n",
         "scalvane-cli convert: the value '2+' cannot be evaluated: parse tree build failed\n"},
        {"engine_message", {"Temperature", "Celsius", "Kelvin", "(1, 2)"}, 1, "\n",
         "scalvane-cli convert: the value '(1, 2)' cannot be evaluated: error in evaluating equation\n"},
        {"undefined_function", {"Mass", "gram", "pound", "foo(1)"}, 1, "\n",
         "scalvane-cli convert: the value 'foo(1)' cannot be evaluated: undefined function:   \"foo\"\n"},
    };
    for (const ConvertRow& row : rows) {
        CommandResult result = RunConvert(row.args);
        EXPECT_EQ(result.status, row.status) << row.tag;
        EXPECT_EQ(result.out, row.out) << row.tag;
        // Equality, not a search: a second line or a missing line end on the error stream fails
        // the row.
        EXPECT_EQ(result.err, row.errHas) << row.tag;
    }
}

// `data` has to be a named object that outlives the last RunConvert; a temporary would be gone,
// folder and all, before the first request. The two failures differ: in Odd both units are known
// but b to a has no entry, which gives status 1 with the error text on standard output, while
// Empty has no units to name, which is a bad request with status 2.
TEST(ConvertCommand, DataFileCategoriesAndLookupFailures) {
    DataDirectory data("panel_categories.dat");
    EXPECT_EQ(RunConvert({"Odd", "a", "b", "5"}).out, "10\n");
    CommandResult notFound = RunConvert({"Odd", "b", "a", "5"});
    EXPECT_EQ(notFound.status, 1);
    EXPECT_EQ(notFound.out, "ERROR: not found\n");
    CommandResult empty = RunConvert({"Empty", "x", "y", "1"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("unknown unit 'x' in Empty; valid: (none)"), std::string::npos) << empty.err;
}

// Checks a table of any length, given as a pointer range. The checks are EXPECT and not ASSERT, so
// a failing row does not hide the ones after it; the tag in each message tells which row it was.
void ExpectRows(const ConvertRow* begin, const ConvertRow* end, ResultDigits digits = {}) {
    for (const ConvertRow* row = begin; row != end; ++row) {
        CommandResult result = RunConvert(row->args, digits);
        EXPECT_EQ(result.status, row->status) << row->tag;
        EXPECT_EQ(result.out, row->out) << row->tag;
        if (row->errHas.empty())
            EXPECT_EQ(result.err, "") << row->tag;
        else
            EXPECT_NE(result.err.find(row->errHas), std::string::npos) << row->tag << ": " << result.err;
    }
}

// FROM TO VALUE: the one category that holds both units; the message names the candidates when
// none or several do.
TEST(ConvertCommand, WithoutACategoryFindsTheOneHoldingBothUnits) {
    // Three words can also be a constant's request: 'Constants' as the first word keeps its old
    // meaning and gives KB's 1024. 'pound' is listed under both Mass and Force because the message
    // names every category that holds the unit. Units are settled before the value is judged, so
    // '2*' between known units ends with status 1, not 2.
    const ConvertRow rows[] = {
        {"factor_category", {"mile", "km", "1"}, 0, "1.60934\n", ""},
        {"formula_category", {"Fahrenheit", "Celsius", "100"}, 0, "37.7778\n", ""},
        {"any_case_when_no_exact_name", {"MILE", "KM", "1"}, 0, "1.60934\n", ""},
        {"constants_category_keeps_its_form", {"Constants", "Computer", "KB"}, 0, "1024\n", ""},
        {"in_different_categories", {"mile", "pound", "1"}, 2, "",
         "scalvane-cli convert: no category holds both 'mile' and 'pound'; 'mile' is a unit of 'Distance'; "
         "'pound' is a unit of 'Mass', 'Force'\n"},
        {"unknown_name", {"mlie", "km", "1"}, 2, "",
         "'mlie' is no unit's name (try 'scalvane-cli find'); 'km' is a unit of 'Distance'\n"},
        {"unknown_value_still_reported", {"mile", "km", "2*"}, 1, "\n", "the value '2*' cannot be evaluated"},
    };
    ExpectRows(std::begin(rows), std::end(rows));
}

// One text whose sides are no pair of one category's units: read as unit expressions by
// dimension; a name that is no unit's keeps the message about the names.
TEST(ConvertCommand, OneTextOfUnitExpressions) {
    // Worked through SI values: 9.81 kg*m/s^2 is 9.81 N, and 9.81 / 4.44822 = 2.20538 pounds of
    // force; 5 ft 3 in is 63 in, times 2.54 = 160.02 cm. Inverse dimensions still answer with
    // status 0, here 1/2 = 0.5, and the note goes to the error stream so that standard output
    // holds just the number. Celsius has an offset and not a mere factor, so it cannot be part of
    // a product.
    const ConvertRow rows[] = {
        {"product_and_quotient", {"9.81 kg*m/s^2 to pounds"}, 0, "2.20538\n", ""},
        {"sum_with_other_names", {"5 ft 3 in to cm"}, 0, "160.02\n", ""},
        {"reciprocal_with_a_note", {"2 cm/s to s/cm"}, 0, "0.5\n",
         "scalvane-cli convert: note: '2 cm/s' and 's/cm' have inverse dimensions; the result is the reciprocal\n"},
        {"digits", {"9.81 kg*m/s^2 to pounds"}, 0, "2.2053757318\n", ""},
        {"not_of_one_dimension", {"1 kg to m"}, 2, "",
         "scalvane-cli convert: '1 kg' (mass) and 'm' (length) are not of one dimension\n"},
        {"scale_in_a_product", {"2 Celsius*m to K*m"}, 2, "",
         "scalvane-cli convert: 'Celsius' is a temperature scale; for a difference write K\n"},
        {"unknown_name", {"1 xyz/s to m/s"}, 2, "", "'xyz/s' is no unit's name"},
    };
    for (const ConvertRow& row : rows) {
        SCOPED_TRACE(row.tag);
        // The tag selects the precision: the row named "digits" runs at 11 digits and the others
        // at the default. It repeats the first row's request, so the longer answer comes from the
        // precision alone. Renaming the row would drop it back to 2.20538.
        const CommandResult result =
            RunConvert(row.args, std::string(row.tag) == "digits" ? ResultDigits(11) : ResultDigits());
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.out, row.out);
        if (row.errHas.empty())
            EXPECT_EQ(result.err, "");
        else
            EXPECT_NE(result.err.find(row.errHas), std::string::npos) << result.err;
    }
    // --explain: the answer, then each name with its reading.
    const CommandResult explained = RunConvert({"--explain", "9.81 kg*m/s^2 to pounds"});
    EXPECT_EQ(explained.status, 0);
    // The names follow in the order in which the request uses them, and their SI values account
    // for the answer: 9.81 * 1 * 1 / 1^2 / 4.44822 = 2.20538. The 's' line shows a name read as an
    // SI unit and not as one of a category's units.
    EXPECT_EQ(explained.out,
              "9.81 kg*m/s^2 = 2.20538 pounds\n"
              "kg: unit 'kilogram' of 'Mass', SI value 1 kg, dimension mass\n"
              "m: unit 'm' of 'Distance', SI value 1 m, dimension length\n"
              "s: SI unit 's', SI value 1 s, dimension time\n"
              "pounds: unit 'pounds' of 'Force', SI value 4.44822 m kg s^-2, dimension length mass time^-2\n");
}

TEST(ConvertCommand, WithoutACategoryExactNamesComeFirst) {
    // Road repeats Distance's ratio, 1609.344 / 1000, and Shouty has the same names in capitals
    // with another one, 1 / 2. So 3 MILE is 1.5 KM by exact name. 'Mile' and 'Km' match no name
    // exactly and fit all three categories; Distance and Road agree and count as one reading,
    // which leaves two answers, 1.60934 and 0.5, and the request is refused.
    DataDirectory data(DataDirectory::Text{"2;Road;mile=1609.344;km=1000\n2;Shouty;MILE=1;KM=2\n"});
    const ConvertRow rows[] = {
        {"exact_in_one_category", {"MILE", "KM", "3"}, 0, "1.5\n", ""},
        {"twins_that_agree_answer", {"mile", "km", "1"}, 0, "1.60934\n", ""},
        {"any_case_in_three_differing", {"Mile", "Km", "1"}, 2, "",
         "scalvane-cli convert: 'Mile' to 'Km' is 'mile' to 'km' (1.60934 km) or 'MILE' to 'KM' (0.5 KM)\n"},
        {"named_category_decides", {"Road", "mile", "km", "1"}, 0, "1.60934\n", ""},
    };
    ExpectRows(std::begin(rows), std::end(rows));
}

// --digits: the full value at N digits, 0 for the shortest text that reads back; texts that are
// no number stay as they are.
TEST(ConvertCommand, DigitsComeFromTheFullValue) {
    // Its own row type because the precision varies from row to row. There is no error text in it:
    // this table is about standard output and the status.
    struct DigitsRow {
        const char* tag;
        int digits;
        std::vector<std::string> args;
        int status;
        const char* out;
    };
    // The digits are an upper limit, with no zeros added: a mile is 1.609344 km at ten digits and
    // 1.61 at three. 1e6 miles are 1609344000000 mm, 13 digits before the point, so 12 digits
    // force the exponent form. MB would read 1.04858e+006 at the default precision; 1048576 shows
    // that the digits are taken from the value and not from that shortened text.
    const DigitsRow rows[] = {
        {"three", 3, {"Distance", "mile", "km", "1"}, 0, "1.61\n"},
        {"ten", 10, {"mile", "km", "1"}, 0, "1.609344\n"},
        {"shortest_that_reads_back", 0, {"Distance", "inch", "cm", "1"}, 0, "2.54\n"},
        {"large_keeps_three_digit_exponent", 12, {"Distance", "mile", "mm", "1e6"}, 0, "1.609344e+012\n"},
        {"constant_full_value", 10, {"Constants", "Computer", "MB"}, 0, "1048576\n"},
        {"constant_shortest", 0, {"Constants", "Computer", "GB"}, 0, "1073741824\n"},
        {"empty_stays_empty", 10, {"Distance", "inch", "cm", "abc"}, 1, "\n"},
    };
    for (const DigitsRow& row : rows) {
        CommandResult result = RunConvert(row.args, row.digits);
        EXPECT_EQ(result.status, row.status) << row.tag;
        EXPECT_EQ(result.out, row.out) << row.tag;
    }
}

// --strict warns of an out-of-range result or value; plain convert prints it as a number.
TEST(ConvertCommand, StrictWarnsOfTheOutOfRangeValue) {
    // The value is checked as well as the result: 1/0 inch gives 2.54e+100, which no longer equals
    // the out-of-range number 1e+100, so looking at the result alone would miss it. 1e400 shows
    // the other message, about the result. --strict changes the status to 1 and adds the warning,
    // but the number is still printed.
    const ConvertRow rows[] = {
        {"plain", {"Distance", "inch", "cm", "1/0"}, 0, "2.54e+100\n", ""},
        {"plain_out_of_range", {"Temperature", "Celsius", "Fahrenheit", "1e400"}, 0, "1e+100\n", ""},
        {"strict_in_range", {"--strict", "Distance", "inch", "cm", "1e99"}, 0, "2.54e+099\n", ""},
        // A value that is itself out of range, whatever the factor or the formula makes of it.
        {"strict_value_by_factor", {"--strict", "Distance", "mile", "km", "1/0"}, 1, "1.60934e+100\n",
         "the value '1/0' is the out-of-range value: a division by zero, an overflow or an argument out of its "
         "domain\n"},
        {"strict_value_by_formula", {"--strict", "Temperature", "Celsius", "Fahrenheit", "2/0"}, 1, "1.8e+100\n",
         "the value '2/0' is the out-of-range value"},
        {"strict_out_of_range", {"--strict", "Temperature", "Celsius", "Fahrenheit", "1e400"}, 1, "1e+100\n",
         "the result 1e+100 is the out-of-range value: a division by zero, an overflow or an argument out of its "
         "domain\n"},
        {"strict_without_category", {"--strict", "inch", "cm", "3"}, 0, "7.62\n", ""},
        {"strict_alone", {"--strict"}, 2, "", "expected CATEGORY FROM TO VALUE"},
    };
    ExpectRows(std::begin(rows), std::end(rows));
}

TEST(FindCommand, ListsEveryNameHoldingTheText) {
    // The added category holds the hard cases: a name with an operator character, a micro sign,
    // and 'Mm', which equals 'mm' when case is ignored.
    DataDirectory data(DataDirectory::Text{"2;Lab <ops>;a<b=1;\xc2\xb5m=2;Mm=3\n"});
    const struct {
        const char* tag;
        std::vector<std::string> args;
        int status;
        const char* out;
        const char* err;
    } rows[] = {
        {"equal_first_then_beginnings_then_the_rest", {"mm"}, 0,
         "Distance: mm\nLab <ops>: Mm\nArea: mm^2\nPressure: mm Hg\n", ""},
        {"u_finds_micro", {"um"}, 0,
         "Lab <ops>: \xc2\xb5m\nConstants: u0 (Permeability of Vacuum)\nConstants: E0 (Permitivity of Vacuum)\n", ""},
        {"constants_too", {"KB"}, 0, "Constants: KB\n", ""},
        {"operator_characters_are_plain_text", {"a<"}, 0, "Lab <ops>: a<b\n", ""},
        {"nothing_found", {"zzz"}, 1, "", "scalvane-cli find: no unit is named 'zzz'; nearest by spelling: 'oz'\n"},
        {"no_text", {}, 2, "", "scalvane-cli find: expected one TEXT (see 'scalvane-cli find --help')\n"},
        {"empty_text", {""}, 2, "", "scalvane-cli find: expected one TEXT (see 'scalvane-cli find --help')\n"},
        {"two_texts", {"a", "b"}, 2, "", "scalvane-cli find: expected one TEXT (see 'scalvane-cli find --help')\n"},
    };
    for (const auto& row : rows) {
        CommandResult result = RunFind(row.args);
        EXPECT_EQ(result.status, row.status) << row.tag;
        EXPECT_EQ(result.out, row.out) << row.tag;
        // Just the beginning of the error stream is compared, so the row with nothing found fixes
        // the text up to 'oz' and leaves open which names follow. substr cuts at the end of a
        // shorter text and does not throw.
        EXPECT_EQ(result.err.substr(0, std::string(row.err).size()), row.err) << row.tag;
    }
}

TEST(ListCommand, PrintsTheCatalogueInOrder) {
    CommandResult result = RunList({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string& out = result.out;
    // rfind with position 0 can match at the very start alone, so this reads as "begins with". A
    // plain find would also accept the block further down.
    EXPECT_EQ(out.rfind("Constants\n  Mathematical\n    pi = 3.14159\n    e = 2.71828\n    sqrt(2) = 1.41421\n", 0), 0u)
        << out;
    // The pieces run across the borders between categories, from GB into Distance and from mile
    // into Area, so a unit added, dropped or moved there breaks the match. The line feed in front
    // ties the first heading to the start of a line.
    for (const char* piece : {"\n  Universal\n    c (Speed of Light) = 2.99792e+008\n",
                              "\n  Computer\n    KB = 1024\n    MB = 1.04858e+006\n    GB = 1.07374e+009\nDistance\n"
                              "  mm\n  cm\n  m\n  km\n  inch (default)\n  foot\n  yard\n  mile\nArea\n",
                              "\nTemperature\n  Celsius (default)\n  Fahrenheit\n  Kelvin\nMass\n",
                              "\nPressure\n  millibar (default)\n  bar\n  pascal\n  mm Hg\nAngular\n"})
        EXPECT_NE(out.find(piece), std::string::npos) << piece;
    const std::string last = "\nAngular\n  degree (default)\n  radians\n";
    // ASSERT, because the subtraction below is unsigned: with a shorter output it would wrap round
    // to a huge position and substr would throw.
    ASSERT_GE(out.size(), last.size());
    EXPECT_EQ(out.substr(out.size() - last.size()), last);

    EXPECT_EQ(RunList({"extra"}).status, 2);
    CommandResult help = RunList({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("scalvane-cli list"), std::string::npos);
}

TEST(ListCommand, DataFileNamesStayOnOneLine) {
    DataDirectory data("short_lines.dat");
    CommandResult result = RunList({});
    EXPECT_EQ(result.status, 0);
    // A data file's categories come after the built-in ones, which is why Angular, the last of
    // those, is followed by A and C here. The line feed inside a name is shown as the four
    // characters \x0a; written raw, it would split the entry and look like another unit.
    const std::string tail = "Angular\n  degree (default)\n  radians\nA\n  x (default)\n  B\nC\n  kz\\x0aq (default)\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
}

// A data file's names may hold what turns a terminal's line around or is no text at all: the
// listing shows those bytes, so that what it reads is what the file holds.
TEST(ListCommand, DataFileNamesShowControlsAndBadBytes) {
    DataDirectory data("bidi_names.dat");
    CommandResult result = RunList({});
    EXPECT_EQ(result.status, 0);
    // Escaping goes byte by byte, so one three-byte control in the category's name becomes three
    // escapes, and a lone \xff is shown the same way. The micro sign is valid, ordinary text and
    // stays as it is, which shows that bytes above 0x7f are not escaped wholesale.
    const std::string tail =
        "Dist\\xe2\\x80\\xaeance\n  \xc2\xb5m (default)\n  k\\xffm\n  \\xe2\\x81\\xa6iso\\xe2\\x81\\xa9\n"
        "  \\xc2\\x9b41mRED\n";  // a C1 control: the terminal's CSI
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
}

TEST(PrintableName, EscapesWhatCouldMisleadTheTerminal) {
    // The bidi rows test both ends of the two escaped ranges, U+202A to U+202E and U+2066 to
    // U+2069, and the characters just outside them, which must pass unchanged. The literals with
    // "41mRED" are split because a hex escape takes in all the hex digits that follow: unsplit,
    // \x9b41 would be read as one number too large for a char.
    const struct {
        const char* name;
        const char* shown;
    } rows[] = {
        {"\xc2\xb5m \xe4\xb8\xad \xf0\x9f\x98\x80", "\xc2\xb5m \xe4\xb8\xad \xf0\x9f\x98\x80"},  // UTF-8 as it is
        {"a\nb\x1b\x7f", "a\\x0ab\\x1b\\x7f"},
        {"\xe2\x80\xaa|\xe2\x80\xae|\xe2\x81\xa6|\xe2\x81\xa9",
         "\\xe2\\x80\\xaa|\\xe2\\x80\\xae|\\xe2\\x81\\xa6|\\xe2\\x81\\xa9"},
        // Neighbours of the bidi controls are ordinary text.
        {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"\x80 \xc3 \xe2\x80", "\\x80 \\xc3 \\xe2\\x80"},           // stray and cut-short sequences
        {"\xc0\xaf \xed\xa0\x80 \xf5\x80\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf5\\x80\\x80\\x80"},  // overlong, surrogate, too high
        {"\xe2\x80\xaeR", "\\xe2\\x80\\xaeR"},
        // The C1 controls, CSI among them, byte by byte as the C0 ones; their neighbours as text.
        {"\xc2\x80|\xc2\x9b" "41mRED|\xc2\x9f|\xc2\xa0|\xc2\xb5", "\\xc2\\x80|\\xc2\\x9b" "41mRED|\\xc2\\x9f|\xc2\xa0|\xc2\xb5"},
    };
    for (const auto& row : rows) EXPECT_EQ(PrintableName(row.name), row.shown) << row.shown;
}

}  // namespace

// The bash completion of scalvane-cli, pressed for real: an interactive bash with bash-completion
// under a pseudo-terminal, TAB after a partial line, then the line is run through printf so that
// the words the program would receive show, quoting resolved.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/tools/pty_session.h"

namespace {

struct CompletionRow {
    const char* tag;
    const char* typed;  // TAB follows
    const char* words;  // the words after completion, each in brackets
};

const CompletionRow kCompletionRows[] = {
    {"command", "scalvane-cli co", "[scalvane-cli][convert]"},
    {"program_option", "scalvane-cli --vers", "[scalvane-cli][--version]"},
    {"eval_option", "scalvane-cli eval --no-c", "[scalvane-cli][eval][--no-constants]"},
    {"eval_strict", "scalvane-cli eval --st", "[scalvane-cli][eval][--strict]"},
    {"find_command", "scalvane-cli fi", "[scalvane-cli][find]"},
    {"digits_option", "scalvane-cli --dig", "[scalvane-cli][--digits]"},
    {"command_after_digits", "scalvane-cli --digits 10 conv", "[scalvane-cli][--digits][10][convert]"},
    {"convert_strict", "scalvane-cli convert --st", "[scalvane-cli][convert][--strict]"},
    {"category_after_strict", "scalvane-cli convert --strict Temp", "[scalvane-cli][convert][--strict][Temperature]"},
    {"mode_value", "scalvane-cli calc --mode uns", "[scalvane-cli][calc][--mode][unsigned-hex]"},
    {"mode_value_after_equals", "scalvane-cli calc --mode=bi", "[scalvane-cli][calc][--mode=binary]"},
    {"category", "scalvane-cli convert Temp", "[scalvane-cli][convert][Temperature]"},
    {"unit_without_default_marker", "scalvane-cli convert Distance inc", "[scalvane-cli][convert][Distance][inch]"},
    {"unit_of_the_named_category", "scalvane-cli convert Temperature Celsius F",
     "[scalvane-cli][convert][Temperature][Celsius][Fahrenheit]"},
    {"name_with_blank_quoted", "scalvane-cli convert Pressure mm", "[scalvane-cli][convert][Pressure][mm Hg]"},
    {"inside_an_open_quote", "scalvane-cli convert Pressure 'mm", "[scalvane-cli][convert][Pressure][mm Hg]"},
    {"after_a_quoted_unit", "scalvane-cli convert Pressure 'mm Hg' mil",
     "[scalvane-cli][convert][Pressure][mm Hg][millibar]"},
    {"heading", "scalvane-cli convert Constants Ato", "[scalvane-cli][convert][Constants][Atomic]"},
    {"constant_with_parentheses", "scalvane-cli convert Constants Universal u",
     "[scalvane-cli][convert][Constants][Universal][u0 (Permeability of Vacuum)]"},
    // From the Scalvane.Dat in the working directory.
    {"data_file_category", "scalvane-cli convert La", "[scalvane-cli][convert][Lab Time]"},
    {"data_file_unit", "scalvane-cli convert 'Lab Time' ha", "[scalvane-cli][convert][Lab Time][half hour]"},
    // The data file options before the command decide where the names come from.
    {"data_file_command", "scalvane-cli data-f", "[scalvane-cli][data-file]"},
    {"data_file_option", "scalvane-cli --no-d", "[scalvane-cli][--no-data-file]"},
    {"command_after_an_option", "scalvane-cli --no-data-file co", "[scalvane-cli][--no-data-file][convert]"},
    {"option_path", "scalvane-cli --data-file oth", "[scalvane-cli][--data-file][other.dat]"},
    {"category_of_the_named_file", "scalvane-cli --data-file other.dat convert Ot",
     "[scalvane-cli][--data-file][other.dat][convert][Other Things]"},
    {"built_in_alone", "scalvane-cli --no-data-file convert La", "[scalvane-cli][--no-data-file][convert][La]"},
};

TEST(CompletionTest, TabCompletesWhatTheProgramAccepts) {
    fs::path home = MakeScratch();
    ASSERT_FALSE(home.empty());
    std::ofstream(home / "Scalvane.Dat") << "2;Lab Time;second=1;half hour=1800\n";
    std::ofstream(home / "other.dat") << "2;Other Things;a=1;b=2\n";
    Env env = BaseEnv(home);
    env["PATH"] = fs::path(SCALVANE_CLI).parent_path().string() + ":/usr/bin:/bin";
    env["TERM"] = "dumb";
    env["INPUTRC"] = "/dev/null";
    env["PS1"] = "$ ";
    PtySession bash({"/bin/bash", "--norc", "--noprofile", "-i"}, env, home);
    ASSERT_TRUE(bash.Started());
    bash.Send("source " BASH_COMPLETION_MAIN " && source " SCALVANE_COMPLETION " && echo ready\r");
    ASSERT_TRUE(bash.Expect("\nready")) << bash.Output();
    ASSERT_TRUE(bash.Expect("$ ")) << bash.Output();
    for (const CompletionRow& row : kCompletionRows) {
        SCOPED_TRACE(row.tag);
        // Ctrl+A goes to the start of the completed line, so printf shows its words.
        bash.Send(std::string(row.typed) + "\t\x01printf '[%s]' \r");
        EXPECT_TRUE(bash.Expect(std::string(row.words) + "$ ")) << bash.Output();
    }
    bash.Send("exit\r");
    EXPECT_EQ(bash.ExitStatus(), 0);
    fs::remove_all(home);
}

}  // namespace

// The shipped catalogue's micro sign on the command line: scalvane-cli writes a name as the data
// file's UTF-8 bytes and matches the bytes it is given, in the C locale as in UTF-8 ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const std::string kMicro = "\xC2\xB5";

// Standard output of scalvane-cli on the shipped catalogue under LC_ALL=locale; the status in
// `status`.
std::string RunCli(const std::string& locale, const std::string& args, int& status) {
    const std::string command = "env LC_ALL=" + locale + " LANG=" + locale + " timeout 20 '" SCALVANE_CLI
                                "' --data-file '" SCALVANE_SHIPPED_CATALOGUE "' " + args + " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = ::pclose(pipe);
    return out;
}

TEST(MicroSignCommand, NamesGoOutAndComeInAsUtf8InEveryLocale) {
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        int status = -1;
        const std::string list = RunCli(locale, "list", status);
        EXPECT_EQ(status, 0) << locale;
        for (const char* unit : {"m", "g", "s"})
            EXPECT_NE(list.find("\n  " + kMicro + unit + "\n"), std::string::npos) << locale << ": " << kMicro << unit;

        EXPECT_EQ(RunCli(locale, "convert 'Mass (full set)' '" + kMicro + "g' mg 1", status), "0.001\n") << locale;
        EXPECT_EQ(status, 0) << locale;
        EXPECT_EQ(RunCli(locale, "convert Time ms '" + kMicro + "s' 2", status), "2000\n") << locale;
        EXPECT_EQ(status, 0) << locale;
    }
}

}  // namespace

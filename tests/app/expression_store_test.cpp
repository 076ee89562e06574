// The expression panel's file: kept whole from one start to the next, and never written over
// when it is not the store's own or cannot be written.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/expression_store.h"

namespace fs = std::filesystem;

namespace {

class ExpressionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("scalvane-store-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    size_t FilesIn(const fs::path& where) {
        size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(where)) ++count;
        return count;
    }

    fs::path folder;
    std::ostringstream err;
};

TEST_F(ExpressionStoreTest, WhatIsSavedComesBack) {
    const fs::path path = folder / "state" / "scalvane" / "expression";
    const SavedExpression rows[] = {
        {"a=2+2\r\nb=3\r\na*b", "12"},
        {"", "0"},
        {"x=1\r\n\r\n\r\n", "1e+100"},                       // blank lines at the end
        {std::string("t=\"\xc2\xb5m\"\r\n\t y", 12), "-5"},  // bytes beyond ASCII and tabs
        {"result 7\nscalvane expression panel 1\n", "7"},    // lines that look like the header
    };
    for (const SavedExpression& row : rows) {
        ExpressionStore(path, err).Save(row);
        const std::optional<SavedExpression> loaded = ExpressionStore(path, err).Load();
        ASSERT_TRUE(loaded.has_value()) << row.script;
        EXPECT_EQ(loaded->script, row.script);
        EXPECT_EQ(loaded->result, row.result);
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(FilesIn(path.parent_path()), 1u);  // no temporary file left
    EXPECT_EQ(fs::status(path.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(ExpressionStoreTest, FirstStartHasNothingAndSaysNothing) {
    ExpressionStore store(folder / "none" / "expression", err);
    EXPECT_FALSE(store.Load().has_value());
    EXPECT_FALSE(ExpressionStore(std::nullopt, err).Load().has_value());
    EXPECT_EQ(err.str(), "");
}

// A file at the place that is not the store's is said once and kept as it is.
TEST_F(ExpressionStoreTest, AFileNotItsOwnIsNeverWrittenOver) {
    const fs::path path = folder / "expression";
    Write(path, "my notes\n");
    ExpressionStore store(path, err);
    EXPECT_FALSE(store.Load().has_value());
    store.Save({"1+1", "2"});
    store.Save({"1+2", "3"});
    EXPECT_EQ(Read(path), "my notes\n");
    EXPECT_NE(err.str().find("not a saved expression panel"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "said once: " << err.str();
}

// A save that cannot be made leaves the old file whole, leaves no temporary file, and is said once.
TEST_F(ExpressionStoreTest, AFailedSaveLeavesTheOldFile) {
    const fs::path path = folder / "expression";
    ExpressionStore(path, err).Save({"old", "1"});
    const std::string before = Read(path);
    {
        // A file size limit below the new contents: the write fails as on a full disk.
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        ExpressionStore store(path, err);
        ASSERT_TRUE(store.Load().has_value());
        store.Save({std::string(1000, 'x'), "2"});
        store.Save({std::string(2000, 'y'), "3"});
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(Read(path), before);
    EXPECT_EQ(FilesIn(folder), 1u);
    EXPECT_NE(err.str().find("cannot save the expression panel in"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "said once: " << err.str();
    // A folder that is a file: nothing can be made beneath it.
    std::ostringstream second;
    Write(folder / "plain", "x");
    ExpressionStore(folder / "plain" / "expression", second).Save({"new", "2"});
    EXPECT_NE(second.str().find("cannot save the expression panel in"), std::string::npos) << second.str();
}

TEST_F(ExpressionStoreTest, DefaultPathFollowsTheStateFolder) {
    const char* savedState = std::getenv("XDG_STATE_HOME");
    const char* savedHome = std::getenv("HOME");
    const std::string state = savedState ? savedState : "", home = savedHome ? savedHome : "";
    ::setenv("HOME", "/home/u", 1);
    ::setenv("XDG_STATE_HOME", "/var/state", 1);
    EXPECT_EQ(ExpressionStore::DefaultPath(), fs::path("/var/state/scalvane/expression"));
    ::setenv("XDG_STATE_HOME", "relative/state", 1);
    EXPECT_EQ(ExpressionStore::DefaultPath(), fs::path("/home/u/.local/state/scalvane/expression"));
    ::unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(ExpressionStore::DefaultPath(), fs::path("/home/u/.local/state/scalvane/expression"));
    ::setenv("HOME", "relative", 1);
    EXPECT_FALSE(ExpressionStore::DefaultPath().has_value());
    savedState ? ::setenv("XDG_STATE_HOME", state.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace

// What the window meets on a careless or hostile desktop: a help file cut short, a FIFO or a
// device in its place, no display to reach, stored positions that lie off every screen, a
// relative XDG folder and a settings folder on a full disk.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "app/qt/chm_file.h"
#include "app/qt/display_server.h"
#include "app/qt/help_viewer.h"
#include "app/qt/qt_host.h"
#include "app/qt/settings_check.h"
#include "app/qt/window_place.h"
#include "tests/qt/window_fixture.h"

namespace {

const char kApp[] = "scalvane-hostile-window-test";
QString BuiltHelpFile() { return qEnvironmentVariable("SCALVANE_TEST_HELP_FILE"); }

// --- the help file ---

struct HelpFileCase {
    const char* tag;
    const char* kind;   // "prefix": the first `bytes` of the built file; "fifo", "folder", "device", "garbage"
    qint64 bytes;       // for "prefix"; negative: the file's size minus this many
};

const HelpFileCase kHelpFiles[] = {
    {"first_half", "prefix", 0},  // 0: half of the file
    {"all_but_the_last_byte", "prefix", -1},
    {"header_only", "prefix", 0x60},
    {"first_4k", "prefix", 4096},
    {"empty", "prefix", 1},  // one byte: not even a signature
    {"fifo", "fifo", 0},
    {"folder", "folder", 0},
    {"device", "device", 0},
    {"garbage", "garbage", 0},
};

QString MakeHelpFile(const HelpFileCase& c, const QTemporaryDir& dir) {
    QString path = dir.filePath(QStringLiteral("help.chm"));
    if (QLatin1String(c.kind) == QLatin1String("fifo")) {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }
    if (QLatin1String(c.kind) == QLatin1String("folder")) {
        QDir().mkpath(path);
        return path;
    }
    if (QLatin1String(c.kind) == QLatin1String("device")) return QStringLiteral("/dev/zero");
    QByteArray bytes;
    if (QLatin1String(c.kind) == QLatin1String("garbage")) {
        bytes = QByteArray("ITSF\3\0\0\0`\0\0\0", 12) + QByteArray(4096, '\xff');
    } else {
        QFile built(BuiltHelpFile());
        EXPECT_TRUE(built.open(QIODevice::ReadOnly)) << BuiltHelpFile().toStdString();
        bytes = built.readAll();
        qint64 n = c.bytes == 0 ? bytes.size() / 2 : c.bytes < 0 ? bytes.size() + c.bytes : c.bytes;
        bytes.truncate(n);
    }
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

// Each damaged file is refused before anything of it is shown, and a FIFO does not block:
// Open runs on a worker thread that must come back.
TEST(HostileHelpFile, ADamagedOrSpecialFileCannotBeRead) {
    ASSERT_NE(ChmFile::Open(BuiltHelpFile()), nullptr) << "the intact file opens";
    for (const HelpFileCase& c : kHelpFiles) {
        SCOPED_TRACE(c.tag);
        QTemporaryDir dir;
        QString path = MakeHelpFile(c, dir);
        auto opened = std::async(std::launch::async, [path] { return ChmFile::Open(path) != nullptr; });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "Open blocked";
        EXPECT_FALSE(opened.get());
    }
}

// Files the help reader's fuzzer made, each of which once hung or crashed the reader inside
// chmlib: a listing chunk whose next chunk is itself, an object chmlib's opening reads in a
// space it does not know, decompressor settings with no windows per reset (both divisions by zero).
TEST(HostileHelpFile, FilesTheFuzzerFoundAreRefusedQuickly) {
    QDir findings(QStringLiteral(SCALVANE_HELP_FINDINGS));
    const QStringList files = findings.entryList({QStringLiteral("*.chm")}, QDir::Files);
    ASSERT_GE(files.size(), 3);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QString path = findings.filePath(name);
        auto opened = std::async(std::launch::async, [path] { return ChmFile::Open(path) != nullptr; });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "Open blocked";
        EXPECT_FALSE(opened.get());
    }
}

TEST(HostileHelpFile, TheWindowSaysATruncatedFileCannotBeRead) {
    QTemporaryDir dir;
    QString path = MakeHelpFile(kHelpFiles[0], dir);
    ScalvaneWindow w(path.toStdString(), kApp);
    w.user.PressKey(Key::F1, IDC_DISPLAY);
    HelpWindow* help = w.host.HelpViewer();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->IsOpen());
    EXPECT_TRUE(help->Message().contains(QStringLiteral("cannot be read")));
}

TEST(HostileHelpFile, APageThatIsNotTextDoesNotDecode) {
    EXPECT_TRUE(DecodePage("<p>caf\xc3\xa9</p>").has_value());
    EXPECT_FALSE(DecodePage("<p>\xff\xfe\x80 garbage</p>").has_value());
}

// --- stored positions ---

struct PlaceCase {
    const char* tag;
    QRect frame;
    QList<QRect> screens;
    QPoint expected;
};

const QRect kPrimary(0, 0, 1920, 1080);
const QRect kLeftOfPrimary(-1280, 56, 1280, IDC_KEY_CLEAR_ENTRY);

const PlaceCase kPlaces[] = {
    {"on_the_primary", QRect(140, 90, 780, 320), {kPrimary}, QPoint(140, 90)},
    {"on_a_screen_left_of_the_primary", QRect(-1000, 300, 780, 320), {kPrimary, kLeftOfPrimary}, QPoint(-1000, 300)},
    {"straddling_two_screens", QRect(-400, 300, 780, 320), {kPrimary, kLeftOfPrimary}, QPoint(-400, 300)},
    {"partly_off_the_right_edge_title_still_shows", QRect(1800, 500, 780, 320), {kPrimary}, QPoint(1800, 500)},
    {"far_right", QRect(100000, 100000, 780, 320), {kPrimary}, QPoint(1920 - 780, 1080 - 320)},
    {"above_the_top_title_hidden", QRect(300, -200, 780, 320), {kPrimary}, QPoint(300, 0)},
    {"left_screen_unplugged", QRect(-1000, 300, 780, 320), {kPrimary}, QPoint(0, 300)},
    {"in_the_gap_above_the_left_screen", QRect(-1000, 0, 780, 40), {kPrimary, kLeftOfPrimary}, QPoint(-1000, 56)},
    {"only_a_sliver_of_title_shows", QRect(1900, 500, 780, 320), {kPrimary}, QPoint(1920 - 780, 500)},
    {"larger_than_the_screen", QRect(5000, 5000, 3000, 2000), {kPrimary}, QPoint(0, 0)},
};

TEST(StoredPosition, ATitleBarOffEveryScreenComesBackToTheNearest) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(PlaceOnScreens(c.frame, 24, c.screens), c.expected);
    }
}

struct StoredCase {
    const char* tag;
    int left, top;
    bool kept;  // restored as stored, else placed on the screen
};

const StoredCase kStored[] = {
    {"on_screen", 25, 0, true},
    {"negative_but_on_screen", -20, 30, true},
    {"off_to_the_right", 100000, 100000, false},
    {"off_to_the_left", -100000, 20, false},
    {"int_extremes", 2147483647, -2147483647 - 1, false},
};

TEST(StoredPosition, TheWindowOpensWhereItsTitleBarCanBeReached) {
    for (const StoredCase& c : kStored) {
        SCOPED_TRACE(c.tag);
        ClearSettings(kApp);
        {
            QSettings stored(QStringLiteral("Kelmarq"), QString::fromLatin1(kApp));
            stored.setValue(QStringLiteral("Preferences/left"), c.left);
            stored.setValue(QStringLiteral("Preferences/top"), c.top);
        }
        ScalvaneWindow w({}, kApp);
        QRect frame = w.host.frameGeometry();
        if (c.kept) {
            EXPECT_EQ(frame.topLeft(), QPoint(c.left, c.top));
        } else {
            QRect screen = QGuiApplication::primaryScreen()->geometry();
            EXPECT_TRUE(screen.contains(frame.topLeft())) << frame.x() << "," << frame.y();
            // The frame's border is known only once the window is shown, so a few pixels of it
            // may hang over the edge; the title bar itself is on the screen.
            QRect title(frame.topLeft(), QSize(frame.width(), 20));
            EXPECT_GE(screen.intersected(title).width(), std::min(frame.width(), screen.width()) - 8)
                << frame.width() << "x" << frame.height() << " at " << frame.x() << "," << frame.y();
        }
    }
}

// --- the display ---

// A socket that listens where a compositor would, and accepts nothing more.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        m_ok = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(m_fd, 4) == 0;
    }
    ~ListeningSocket() {
        if (m_fd >= 0) ::close(m_fd);
    }
    bool Ok() const { return m_ok; }

private:
    int m_fd = -1;
    bool m_ok = false;
};

struct ChoiceCase {
    const char* tag;
    const char* qpa;
    const char* display;    // "x" for the fake X socket below
    const char* wayland;    // "live" for the fake compositor socket below
    bool reachable;
    const char* platform;   // asked of Qt
};

const ChoiceCase kChoices[] = {
    {"offscreen_needs_no_server", "offscreen", "", "", true, ""},
    {"no_x_server", "", ":987", "", false, ""},
    {"nothing_set", "", "", "", false, ""},
    {"x_asked_for_no_server", "xcb", ":987", "live", false, ""},
    {"wayland_asked_for_wrong_socket", "wayland", "", "no-such-compositor", false, ""},
    {"wayland_asked_for_and_answering", "wayland", "", "live", true, ""},
    {"list_falls_through_to_offscreen", "wayland;offscreen", "", "no-such-compositor", true, ""},
    {"only_the_compositor_answers", "", ":987", "live", true, "wayland"},
    {"unknown_platform_left_to_qt", "nosuch", "", "", true, ""},
    {"malformed_display", "", "garbage", "", false, ""},
};

TEST(Display, EveryPlatformQtWouldTryIsTriedFirst) {
    QTemporaryDir runtime;
    ListeningSocket compositor(runtime.filePath(QStringLiteral("live")).toStdString());
    ASSERT_TRUE(compositor.Ok());
    for (const ChoiceCase& c : kChoices) {
        SCOPED_TRACE(c.tag);
        DisplayEnvironment env;
        env.qpaPlatform = c.qpa;
        env.display = c.display;
        env.waylandDisplay = c.wayland;
        env.runtimeDir = runtime.path().toStdString();
        DisplayChoice choice = ChooseDisplay(env);
        EXPECT_EQ(choice.reachable, c.reachable) << choice.tried;
        EXPECT_EQ(choice.platform, c.platform);
        if (!choice.reachable) {
            EXPECT_FALSE(choice.tried.empty());
        }
    }
}

struct ProgramCase {
    const char* tag;
    QStringList env;
};

// The program itself: one plain line and status 1, never Qt's abort.
TEST(Display, WithoutADisplayTheProgramSaysSoAndExitsWithOne) {
    QTemporaryDir runtime;
    const ProgramCase cases[] = {
        {"no_such_x_server", {QStringLiteral("DISPLAY=:987")}},
        {"wrong_wayland_display", {QStringLiteral("QT_QPA_PLATFORM=wayland"), QStringLiteral("WAYLAND_DISPLAY=nope"),
                                   QStringLiteral("XDG_RUNTIME_DIR=") + runtime.path()}},
        {"unknown_platform", {QStringLiteral("QT_QPA_PLATFORM=nosuch")}},
        {"nothing_at_all", {}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.tag);
        QProcess program;
        program.setEnvironment(c.env);
        program.setWorkingDirectory(runtime.path());
        program.start(QStringLiteral(SCALVANE_PROGRAM), {});
        ASSERT_TRUE(program.waitForFinished(20000));
        QString err = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(program.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("no display could be reached"))) << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Reinstalling"))) << err.toStdString();
    }
}

// --version, answered before any display is needed, checks that it got out, and a closed
// standard output is no open slot for a file.
TEST(ClosedStreams, VersionOnAFullOrClosedOutputFails) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string err = scratch.filePath(QStringLiteral("err")).toStdString();
    const struct {
        const char* redirection;
        const char* said;
    } rows[] = {{">/dev/full", "scalvane: write error: No space left on device\n"},
                {">&-", "scalvane: write error: Bad file descriptor\n"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.redirection);
        const std::string command =
            std::string("LC_ALL=C '" SCALVANE_PROGRAM "' --version ") + row.redirection + " 2>'" + err + "'";
        int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        std::ostringstream said;
        said << std::ifstream(err).rdbuf();
        EXPECT_EQ(said.str(), row.said);
    }
}

// Where Qt keeps settings is fixed by the first QSettings of a process; ctest runs each of these
// tests as a process of its own, and these two make the first.

// XDG_CONFIG_HOME=relative/dir is to be ignored: the settings go under $HOME/.config, nothing
// appears in the current folder.
TEST(Settings, ARelativeXdgFolderIsIgnored) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString before = QDir::currentPath();
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", "relative/dir");
    qputenv("XDG_STATE_HOME", "relative/state");
    IgnoreRelativeXdgFolders();
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_STATE_HOME"));
    {
        QtHost host(nullptr, QString::fromLatin1(kApp));
        host.WriteSetting("Preferences", "left", 12);
    }
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("relative"))).exists());
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral(".config/Kelmarq/") + QString::fromLatin1(kApp) +
                                            QStringLiteral(".conf"))));
    QDir::setCurrent(before);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    // An absolute folder stays.
    IgnoreRelativeXdgFolders();
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), oldConfig);
}

// Something at the settings file's place that is not this program's settings: it is left as it
// is, and so is what a symbolic link points to, even the program's own settings; standard error
// says so once, and the window works with its defaults.
TEST(Settings, WhatIsNotOurSettingsFileIsLeftAlone) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string config = scratch.filePath(QStringLiteral("config")).toStdString();
    const std::string folder = config + "/Kelmarq", file = folder + "/" + kApp + ".conf";
    const std::string other = scratch.filePath(QStringLiteral("notes.txt")).toStdString();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
    auto bytes = [](const std::string& path) {
        std::ostringstream read;
        read << std::ifstream(path, std::ios::binary).rdbuf();
        return read.str();
    };
    struct Row {
        const char* tag;
        std::string there;   // the settings file's bytes; empty with target: a symbolic link
        std::string target;  // what the link points to: a file with these bytes ("" none at all)
        bool folder;         // a folder in the file's place
        const char* reason;
    };
    const Row rows[] = {
        {"junk", "this is my\nnotes file\n", "", false, "the file is not in the settings format"},
        {"binary", std::string("\x00\xff\xfe[Pref\x01", 10), "", false, "the file is not in the settings format"},
        {"symlink_to_a_text_file", "", "my notes\n", false, "it is a symbolic link"},
        {"symlink_to_settings", "", "[Preferences]\nleft=12\ntop=34\n", false, "it is a symbolic link"},
        {"symlink_to_nothing", "", "", false, "it is a symbolic link"},
        {"folder", "", "", true, "not a regular file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        std::filesystem::remove_all(folder);
        std::filesystem::remove(other);
        std::filesystem::create_directories(folder);
        const bool link = row.there.empty() && !row.folder;
        if (row.folder) {
            std::filesystem::create_directory(file);
        } else if (link) {
            if (!row.target.empty()) std::ofstream(other, std::ios::binary) << row.target;
            std::filesystem::create_symlink(other, file);
        } else {
            std::ofstream(file, std::ios::binary) << row.there;
        }
        const std::string errFile = scratch.filePath(QStringLiteral("stderr")).toStdString();
        std::fflush(stderr);
        int saved = ::dup(STDERR_FILENO), captured = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(captured, STDERR_FILENO);
        {
            QtHost host(nullptr, QString::fromLatin1(kApp));
            EXPECT_EQ(host.ReadSetting("Preferences", "left", 0), 0);
            EXPECT_EQ(host.ReadSetting("Preferences", "top", 7), 7);
            host.WriteSetting("Preferences", "left", 99);
            host.WriteSetting("Preferences", "top", 98);
        }
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        ::close(captured);
        EXPECT_EQ(bytes(errFile), "scalvane: the settings file " + file + " is left as it is (" + row.reason +
                                      "); the window starts with its defaults and saves no settings\n");
        if (row.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(file));
        } else if (link) {
            EXPECT_TRUE(std::filesystem::is_symlink(file));
            EXPECT_EQ(std::filesystem::exists(other), !row.target.empty());
            if (!row.target.empty()) EXPECT_EQ(bytes(other), row.target);
        } else {
            EXPECT_EQ(bytes(file), row.there);
        }
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().string());
        EXPECT_EQ(left, std::vector<std::string>{file}) << "no file made beside it";
    }
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The settings folder on a full file system: the save fails and standard error says so, with the
// system's reason, once.
TEST(Settings, AFailedSaveIsReportedWithItsReason) {
    if (::geteuid() != 0) {
        std::printf("skipped: mounting a small file system needs root\n");
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QByteArray disk = scratch.filePath(QStringLiteral("config")).toLocal8Bit();
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(disk)));
    if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=16k") != 0) {
        std::printf("skipped: cannot mount a tmpfs (%s)\n", std::strerror(errno));
        GTEST_SKIP() << "cannot mount a tmpfs";
    }
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(disk) + QStringLiteral("/Kelmarq")));
    int filler = ::open((disk + "/filler").constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    while (filler >= 0 && ::write(filler, "ffffffffffffffff", 16) == 16) {
    }
    while (filler >= 0 && ::write(filler, "f", 1) == 1) {
    }
    if (filler >= 0) ::close(filler);
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", disk);

    const QByteArray errFile = scratch.filePath(QStringLiteral("stderr")).toLocal8Bit();
    std::fflush(stderr);
    int saved = ::dup(STDERR_FILENO), captured = ::open(errFile.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(captured, STDERR_FILENO);
    {
        QtHost host(nullptr, QString::fromLatin1(kApp));
        host.WriteSetting("Preferences", "left", 12);
        host.WriteSetting("Preferences", "top", 34);
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(captured);
    ::umount(disk.constData());
    qputenv("XDG_CONFIG_HOME", oldConfig);

    std::ostringstream err;
    err << std::ifstream(errFile.constData()).rdbuf();
    const std::string expected = "scalvane: cannot save the settings in " + disk.toStdString() + "/Kelmarq/" + kApp +
                                 ".conf (No space left on device)\n";
    EXPECT_EQ(err.str(), expected);
}

}  // namespace

// Finding out, before Qt is started, whether the window could reach a display at all. Qt ends
// the process with an abort and a hint to reinstall when its platform cannot start; the program
// says plainly that no display could be reached and exits with 1 instead.
#pragma once

#include <string>
#include <vector>

struct DisplayEnvironment {
    std::string platformArgument;  // the value of a "-platform" argument, empty when none
    std::string qpaPlatform;       // QT_QPA_PLATFORM
    std::string display;           // DISPLAY
    std::string waylandDisplay;    // WAYLAND_DISPLAY
    std::string waylandSocket;     // WAYLAND_SOCKET: a connection handed down by the parent
    std::string runtimeDir;        // XDG_RUNTIME_DIR
    std::string sessionType;       // XDG_SESSION_TYPE
};

// The environment of this process, and the "-platform" argument of argv.
DisplayEnvironment CurrentDisplayEnvironment(int argc, char* argv[]);

struct DisplayChoice {
    bool reachable = false;
    // The platform to ask Qt for when only one of the desktop's displays answers (a Wayland
    // session with no X server); empty to leave Qt's own choice.
    std::string platform;
    // What was tried, for the message when nothing answered: "DISPLAY=:99", ...
    std::string tried;
};

// Tries the connection of every platform Qt would try, in Qt's order. Platforms without a
// display server (offscreen, vnc, ...) and names this program does not know count as reachable:
// Qt itself judges those, and the message handler of GuardPlatformStart catches its failure.
DisplayChoice ChooseDisplay(const DisplayEnvironment& env);

// True when a stream socket connection to the X server named by `display` (":0", "host:1.0",
// "unix:2") can be opened; the server is not asked anything.
bool XServerAnswers(const std::string& display);
// True when the Wayland compositor's socket (a name in runtimeDir, or an absolute path) accepts
// a connection.
bool WaylandAnswers(const std::string& waylandDisplay, const std::string& runtimeDir);

// While the application object is being built: a fatal message from Qt's platform start becomes
// the program's own one-line message and exit status 1. End() restores the previous handler.
class PlatformStartGuard {
public:
    explicit PlatformStartGuard(std::string tried);   // what ChooseDisplay tried, for the message
    ~PlatformStartGuard() { End(); }
    void End();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    bool m_active = true;
};

// The line written when no display could be reached.
std::string NoDisplayMessage(const std::string& tried);

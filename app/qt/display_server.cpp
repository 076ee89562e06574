// Display probing with plain sockets: connecting is all it takes to know that a server listens,
// and it costs a few system calls instead of a second client library.
#include "app/qt/display_server.h"

#include <QString>
#include <QtGlobal>

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resources/translation/translate.h"

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::vector<std::string> SplitPlatforms(const std::string& list) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        name = name.substr(0, name.find(':'));  // "xcb:option=value" names xcb
        if (!name.empty()) names.push_back(name);
        start = end + 1;
    }
    return names;
}

// A Unix stream socket at `path`; `abstractName` puts it in Linux's abstract namespace, where
// X servers listen first.
bool UnixSocketAnswers(const std::string& path, bool abstractName) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t offset = abstractName ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstractName ? 0 : 1));
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return ok;
}

bool TcpAnswers(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a != nullptr && !ok; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// Platforms that need no display server: Qt starts them or fails by itself.
bool NeedsNoServer(const std::string& name) {
    return name != "xcb" && name.rfind("wayland", 0) != 0;
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment(int argc, char* argv[]) {
    DisplayEnvironment env;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) env.platformArgument = argv[i + 1];
    env.qpaPlatform = Env("QT_QPA_PLATFORM");
    env.display = Env("DISPLAY");
    env.waylandDisplay = Env("WAYLAND_DISPLAY");
    env.waylandSocket = Env("WAYLAND_SOCKET");
    env.runtimeDir = Env("XDG_RUNTIME_DIR");
    env.sessionType = Env("XDG_SESSION_TYPE");
    return env;
}

bool XServerAnswers(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = display.substr(0, colon);
    std::string rest = display.substr(colon + 1);
    rest = rest.substr(0, rest.find('.'));  // ":1.0" is screen 0 of display 1
    if (rest.empty() || rest.find_first_not_of("0123456789") != std::string::npos || rest.size() > 5) return false;
    int number = std::atoi(rest.c_str());
    if (!host.empty() && host[0] == '/') return UnixSocketAnswers(display.substr(0, colon), false);  // a socket path
    if (host.empty() || host == "unix") {
        std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return UnixSocketAnswers(path, true) || UnixSocketAnswers(path, false);
    }
    if (host.size() > 1 && host.back() == ':') return false;  // "host::0" is DECnet, long gone
    return TcpAnswers(host, 6000 + number);
}

bool WaylandAnswers(const std::string& waylandDisplay, const std::string& runtimeDir) {
    std::string name = waylandDisplay.empty() ? "wayland-0" : waylandDisplay;
    if (name[0] == '/') return UnixSocketAnswers(name, false);
    if (runtimeDir.empty()) return false;
    return UnixSocketAnswers(runtimeDir + "/" + name, false);
}

DisplayChoice ChooseDisplay(const DisplayEnvironment& env) {
    DisplayChoice choice;
    auto x = [&] {
        if (!choice.tried.empty()) choice.tried += ", ";
        choice.tried += env.display.empty() ? std::string(Tr("DISPLAY not set")) : "DISPLAY=" + env.display;
        return !env.display.empty() && XServerAnswers(env.display);
    };
    auto wayland = [&] {
        if (!choice.tried.empty()) choice.tried += ", ";
        if (!env.waylandSocket.empty()) {
            choice.tried += "WAYLAND_SOCKET=" + env.waylandSocket;
            return true;  // an open connection handed down; nothing to try
        }
        choice.tried +=
            env.waylandDisplay.empty() ? std::string(Tr("WAYLAND_DISPLAY not set")) : "WAYLAND_DISPLAY=" + env.waylandDisplay;
        return WaylandAnswers(env.waylandDisplay, env.runtimeDir);
    };

    std::string chosen = !env.platformArgument.empty() ? env.platformArgument : env.qpaPlatform;
    if (!chosen.empty()) {
        // Qt takes the first platform of the list that starts.
        for (const std::string& name : SplitPlatforms(chosen)) {
            if (NeedsNoServer(name) || (name == "xcb" ? x() : wayland())) {
                choice.reachable = true;
                break;
            }
        }
        choice.tried = (env.platformArgument.empty() ? "QT_QPA_PLATFORM=" : "-platform ") + chosen +
                       (choice.tried.empty() ? "" : ", " + choice.tried);
        return choice;
    }
    // No platform named: Qt starts on X. Where only a Wayland compositor answers, the window
    // runs there instead of failing.
    if (x()) {
        choice.reachable = true;
    } else if (wayland()) {
        choice.reachable = true;
        choice.platform = "wayland";
    }
    return choice;
}

std::string NoDisplayMessage(const std::string& tried) {
    return "scalvane: " + FillText(Tr("no display could be reached (%s)"), {tried});
}

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::string g_tried;

void PlatformStartHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        // Qt's platform plugin did not start. Its own text advises reinstalling, which would
        // mislead: nothing is missing, the display is.
        (void)message;
        std::fprintf(stderr, "%s\n", NoDisplayMessage(g_tried + Tr("; the window system did not start")).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (g_previousHandler != nullptr) g_previousHandler(type, context, message);
}

}  // namespace

PlatformStartGuard::PlatformStartGuard(std::string tried) {
    g_tried = std::move(tried);
    g_previousHandler = qInstallMessageHandler(PlatformStartHandler);
}

void PlatformStartGuard::End() {
    if (!m_active) return;
    m_active = false;
    qInstallMessageHandler(g_previousHandler);
    g_previousHandler = nullptr;
}

// The window's settings store: relative XDG folders ignored and a failed save reported.
#include "app/qt/settings_check.h"

#include <QSettings>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "resources/translation/translate.h"

// Drops unusable XDG variables from the environment, decides whether an existing settings file may
// be used, and explains a failed save on standard error. The environment step must run before
// anything reads those variables. The failure report takes the path and status from QSettings,
// then probes the file system afresh for a reason, so it describes the disk as it is at that
// moment.
void IgnoreRelativeXdgFolders() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const char* value = std::getenv(name);
        // An empty value is removed too, as its first character is the terminator and not a slash.
        if (value != nullptr && value[0] != '/') ::unsetenv(name);
    }
}

std::string SettingsFailureReason(const std::string& file, bool formatError) {
    namespace fs = std::filesystem;
    // With an error_code these checks return false on failure and do not throw.
    std::error_code ignored;
    // Climbs to the nearest existing folder: for /home/u/.config/x/y.conf with only /home/u
    // present, it stops at /home/u. A bare file name leaves the folder empty.
    fs::path folder = fs::path(file).parent_path();
    while (!folder.empty() && !fs::exists(folder, ignored) && folder != folder.parent_path()) folder = folder.parent_path();
    if (!folder.empty()) {
        if (!fs::is_directory(folder, ignored)) return std::strerror(ENOTDIR);
        if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
        // Zeroed, so the read-only test below is false if statvfs fails.
        struct statvfs space {};
        if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return std::strerror(ENOSPC);
        if (space.f_flag & ST_RDONLY) return std::strerror(EROFS);
    }
    if (fs::exists(file, ignored) && ::access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return formatError ? Tr("the file is not in the settings format") : Tr("the file could not be written");
}

bool RefuseForeignSettings(QSettings& settings) {
    const std::string file = settings.fileName().toStdString();
    struct stat info {};
    // lstat does not follow links, which lets the link test below succeed.
    if (::lstat(file.c_str(), &info) != 0) return false;  // missing: made by the first save
    const char* reason = nullptr;
    if (S_ISLNK(info.st_mode))
        reason = Tr("it is a symbolic link");
    else if (!S_ISREG(info.st_mode))
        reason = Tr("not a regular file");
    else if ((void)settings.allKeys(), settings.status() == QSettings::FormatError)
        reason = Tr("the file is not in the settings format");
    if (reason == nullptr) return false;
    std::fprintf(stderr, "scalvane: %s\n",
                 FillText(Tr("the settings file %s is left as it is (%s); the window starts with its defaults "
                             "and saves no settings"),
                          {file, reason})
                     .c_str());
    return true;
}

void ReportSettingsFailure(const QSettings& settings) {
    // Set at the first failure, so later ones stay silent even for another reason.
    static bool reported = false;
    if (reported) return;
    reported = true;
    std::string file = settings.fileName().toStdString();
    std::string reason = SettingsFailureReason(file, settings.status() == QSettings::FormatError);
    std::fprintf(stderr, "scalvane: %s\n", FillText(Tr("cannot save the settings in %s (%s)"), {file, reason}).c_str());
}

// Where the window's settings may be kept, and what is said when they cannot be saved.
#pragma once

#include <string>

class QSettings;

// The base-directory convention: a relative XDG_CONFIG_HOME or XDG_STATE_HOME (and the data and
// cache ones) is to be ignored. Called before anything reads them, it takes such values out of
// the environment, so that Qt falls back on the folders under $HOME.
void IgnoreRelativeXdgFolders();

// Why the settings file `file` could not be written: the system's reason for the first folder
// on its way that exists but cannot be written, a full file system, or a file that is not
// writable; otherwise what Qt says (formatError: not in the settings format).
std::string SettingsFailureReason(const std::string& file, bool formatError);

// Whether the file of settings is one to leave alone: a symbolic link, anything but a regular
// file, or a file not in the settings format. Such a file is said on standard error (the host
// asks once, when it first needs its settings), and the window goes on with its defaults and
// saves nothing over it. A missing file is fine.
bool RefuseForeignSettings(QSettings& settings);

// A failed save, said once a run on standard error with its reason; the window goes on with the
// settings it holds.
void ReportSettingsFailure(const QSettings& settings);

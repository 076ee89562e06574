// The organisation under which both programs keep the user's files: the settings and the user's
// own data file live in <config>/Kelmarq/.
#pragma once

inline constexpr const char kSettingsOrganization[] = "Kelmarq";

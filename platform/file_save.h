// A file written whole or not at all: the new contents go to a temporary file in the same folder,
// which is flushed to the disk and then renamed over the old file, so that a kill, a crash or a
// full disk at any moment leaves the old contents or the new ones, never a part.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Missing folders on the way are made private (0700). False, with the system's reason, when the
// file could not be replaced; the old file is then as it was and no temporary file is left.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string& reason);

// Makes the missing folders of `folder` private (0700); false with errno when it is no folder.
bool MakePrivateFolders(const std::filesystem::path& folder);

// Writes every byte, through interrupted and short writes; false with errno (ENOSPC where the
// system writes nothing and says nothing).
bool WriteAll(int fd, std::string_view bytes);

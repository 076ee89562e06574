// Replacing a file's contents safely (see file_save.h).
#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view bytes, std::string& reason) {
    // A bare name such as "notes.txt" has an empty parent path, which open and stat reject, so "."
    // stands for it.
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!MakePrivateFolders(folder)) {
        reason = std::strerror(errno);
        return false;
    }
    // Beside the target, because rename cannot cross file systems.
    std::string temporary = path.string() + ".XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);  // made 0600
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
        // Taken before close and unlink, which may overwrite errno.
        reason = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    // A failed close skips the rename, so the old file stays in place.
    if (::close(fd) != 0 || ::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the new contents already carry the name.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool MakePrivateFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    // For "a/b/c" this makes a, a/b and a/b/c in turn. EEXIST is also what a plain file gives,
    // hence the stat of the full path afterwards.
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0) return false;
        if (wrote == 0) {
            // A write of zero bytes sets no errno, and callers build their reason from it.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return true;
}

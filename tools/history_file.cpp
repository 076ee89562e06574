// The history file (see history_file.h). Nothing here follows a symbolic link at the history's
// path or writes into a file that is not a regular history file of this user's; an entry is one
// write() to a file opened O_APPEND, and a rewrite goes to a new file in the same folder that is
// flushed to disk before it is renamed over the old one, so that a kill or a full disk at any
// moment leaves the old history or the new one, whole.
#include "tools/history_file.h"

#include "platform/file_save.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "resources/translation/translate.h"
#include "tools/printable_name.h"

namespace {

// Why the session's lines go unsaved: the history file's name and the reason fill them in.
constexpr const char* kCannotUse =
    TrNoop("cannot use the history file %s (%s); the lines of this session are not saved");
constexpr const char* kCannotRead =
    TrNoop("cannot read the history file %s (%s); the lines of this session are not saved");
constexpr const char* kCannotMakeFolder =
    TrNoop("cannot make the folder of the history file %s (%s); the lines of this session are not saved");
constexpr const char* kCannotWrite =
    TrNoop("cannot write the history file %s (%s); the lines of this session are not saved");
constexpr const char* kCannotSave =
    TrNoop("cannot save the history file %s (%s); the lines of this session are not saved");
constexpr const char* kCannotRewrite =
    TrNoop("cannot rewrite the history file %s (%s); the lines of this session are not saved");

constexpr std::string_view kHeader = "_HiStOrY_V2_\n";


// Why an open file is not ours to read or write, or empty.
std::string_view Unsuitable(int fd, struct stat& info) {
    if (::fstat(fd, &info) != 0) return std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return Tr("not a regular file");
    if (info.st_uid != ::geteuid()) return Tr("owned by another user");
    return {};
}

bool ReadAll(int fd, std::string& bytes) {
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        bytes.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}


// The stored entries of a history file's bytes: the lines after the header that end in a line
// end (a last line without one is an entry whose write was cut short). False when the bytes are
// not a history file; an empty file, or one cut short within its header, holds no entries.
bool StoredEntries(std::string_view bytes, std::vector<std::string_view>& entries) {
    entries.clear();
    if (bytes.size() < kHeader.size()) return bytes.find('\n') == std::string_view::npos && kHeader.starts_with(bytes);
    if (!bytes.starts_with(kHeader)) return false;
    bytes.remove_prefix(kHeader.size());
    for (size_t end; (end = bytes.find('\n')) != std::string_view::npos; bytes.remove_prefix(end + 1))
        entries.push_back(bytes.substr(0, end));
    return true;
}

// A rewrite writes to "history.scalvane-rewrite.XXXXXX" (mkstemp's six letters and digits), a name
// no user gives a file of theirs. One that a kill left behind, of this user's and unchanged for a
// minute, belongs to no rewrite under way; nothing else in the folder is touched.
constexpr std::string_view kTemporaryMarker = ".scalvane-rewrite.";

bool IsOurTemporary(std::string_view name, std::string_view history) {
    if (name.size() != history.size() + kTemporaryMarker.size() + 6 || !name.starts_with(history)) return false;
    name.remove_prefix(history.size());
    if (!name.starts_with(kTemporaryMarker)) return false;
    name.remove_prefix(kTemporaryMarker.size());
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string history = path.filename().string();
    std::error_code error;
    for (std::filesystem::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& candidate = it->path();
        if (!IsOurTemporary(candidate.filename().string(), history)) continue;
        struct stat info {};
        if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) continue;
        if (std::time(nullptr) - info.st_mtime >= 60) ::unlink(candidate.c_str());
    }
}

// The lock every change of the file is made under, so that one session's rewrite cannot drop an
// entry another appends meanwhile. A session holds it for one entry or one rewrite; waiting
// longer than a few seconds means something else holds it, and the entry is not saved. A file
// system without locks is written as it is.
bool LockExclusively(int fd) {
    for (int waited = 0;; ++waited) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return true;
        if (errno != EWOULDBLOCK || waited >= 5000) return false;
        ::usleep(1000);
    }
}

int OctalDigit(char c) { return c >= '0' && c <= '7' ? c - '0' : -1; }

}  // namespace

std::string EncodeHistoryLine(std::string_view line) {
    static constexpr char kOctal[] = "01234567";
    std::string stored;
    stored.reserve(line.size());
    for (size_t at = 0; at < line.size();) {
        auto byte = static_cast<unsigned char>(line[at]);
        size_t length = byte >= 0x80 ? Utf8SequenceLength(line, at) : 1;
        if ((byte > 0x20 && byte < 0x7f && byte != '\\') || length > 1) {
            stored.append(line.substr(at, length));
            at += length;
            continue;
        }
        stored += '\\';
        stored += kOctal[byte >> 6];
        stored += kOctal[(byte >> 3) & 7];
        stored += kOctal[byte & 7];
        ++at;
    }
    return stored;
}

std::string DecodeHistoryLine(std::string_view stored) {
    std::string line;
    line.reserve(stored.size());
    for (size_t at = 0; at < stored.size();) {
        char c = stored[at++];
        if (c != '\\' || at == stored.size()) {
            line += c;
            continue;
        }
        char next = stored[at];
        if (OctalDigit(next) >= 0) {
            int value = 0;
            for (int digits = 0; digits < 3 && at < stored.size() && OctalDigit(stored[at]) >= 0; ++digits)
                value = value * 8 + OctalDigit(stored[at++]);
            line += static_cast<char>(value & 0xff);
            continue;
        }
        ++at;
        int meta = 0;
        if (next == 'M' && at + 1 < stored.size() && (stored[at] == '-' || stored[at] == '^')) {
            meta = 0x80;
            next = stored[at] == '^' ? '^' : stored[at + 1];
            at += stored[at] == '^' ? 1 : 2;
            if (next != '^') {
                line += static_cast<char>(static_cast<unsigned char>(next) | meta);
                continue;
            }
        }
        if (next == '^' && at < stored.size()) {
            char control = stored[at++];
            line += static_cast<char>((control == '?' ? 0x7f : (control & 0x1f)) | meta);
            continue;
        }
        switch (next) {
            case 'n': line += '\n'; break;
            case 't': line += '\t'; break;
            case 'r': line += '\r'; break;
            case 's': line += ' '; break;
            case 'b': line += '\b'; break;
            case 'a': line += '\a'; break;
            case 'v': line += '\v'; break;
            case 'f': line += '\f'; break;
            case 'E': line += '\033'; break;
            default: line += next; break;
        }
    }
    return line;
}

HistoryFile::HistoryFile(std::optional<std::filesystem::path> path, std::ostream& err, size_t kept)
    : m_path(std::move(path)), m_err(err), m_kept(kept > 0 ? kept : 1) {
    if (m_path) Load();
}

HistoryFile::~HistoryFile() {
    if (m_fd >= 0 && ::close(m_fd) != 0) Fail(kCannotSave, errno);
}

void HistoryFile::Fail(const char* what, int error) { Fail(what, std::strerror(error)); }

void HistoryFile::Fail(const char* what, std::string_view reason) {
    if (m_failed) return;
    m_failed = true;
    m_err << "scalvane-cli: " << FillText(Tr(what), {PrintableName(m_path->string()), reason}) << '\n' << std::flush;
}

void HistoryFile::Load() {
    int fd = ::open(m_path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;  // the first session: made by the first Add
        if (errno == ELOOP)
            Fail(kCannotUse, Tr("it is a symbolic link"));
        else
            Fail(kCannotRead, errno);
        return;
    }
    struct stat info {};
    std::string bytes;
    std::string_view problem = Unsuitable(fd, info);
    if (problem.empty() && !ReadAll(fd, bytes)) problem = std::strerror(errno);
    ::close(fd);  // read only: nothing to lose
    std::vector<std::string_view> entries;
    if (problem.empty() && !StoredEntries(bytes, entries)) problem = Tr("not a history file: it does not start with _HiStOrY_V2_");
    if (!problem.empty()) {
        Fail(kCannotUse, problem);
        return;
    }
    m_lineCount = entries.size();
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_loadedSize = bytes.size();
    m_loadedWhole = bytes.size() >= kHeader.size() && bytes.back() == '\n';
    size_t first = entries.size() > m_kept ? entries.size() - m_kept : 0;
    for (size_t i = first; i < entries.size(); ++i) m_loaded.push_back(DecodeHistoryLine(entries[i]));
    if (!m_loaded.empty()) {
        m_last = m_loaded.back();
        m_hasLast = true;
    }
}

bool HistoryFile::OpenForAppend() {
    if (!MakePrivateFolders(m_path->parent_path())) {
        Fail(kCannotMakeFolder, errno);
        return false;
    }
    int fd = ::open(m_path->c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == ELOOP)
            Fail(kCannotUse, Tr("it is a symbolic link"));
        else
            Fail(kCannotWrite, errno);
        return false;
    }
    struct stat info {};
    std::string_view problem = Unsuitable(fd, info);
    if (!problem.empty()) {
        ::close(fd);
        Fail(kCannotWrite, problem);
        return false;
    }
    m_fd = fd;
    m_examined = false;
    return true;
}

bool HistoryFile::LockCurrent() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (m_fd < 0 && !OpenForAppend()) return false;
        if (!LockExclusively(m_fd)) {
            Fail(kCannotWrite, errno);
            return false;
        }
        struct stat held {}, now {};
        if (::fstat(m_fd, &held) != 0) {
            Fail(kCannotWrite, errno);
            return false;
        }
        if (::lstat(m_path->c_str(), &now) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) return true;
        // Another session's rewrite took the file's place meanwhile: this one is gone, and what
        // is appended goes to the new one.
        int closing = m_fd;
        m_fd = -1;
        if (::close(closing) != 0) {
            Fail(kCannotSave, errno);
            return false;
        }
    }
    Fail(kCannotWrite, std::strerror(EBUSY));
    return false;
}

bool HistoryFile::Examine() {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        Fail(kCannotWrite, errno);
        return false;
    }
    m_examined = true;
    if (info.st_dev == m_device && info.st_ino == m_inode && static_cast<size_t>(info.st_size) == m_loadedSize &&
        (m_loadedSize == 0 || m_loadedWhole))
        return true;  // the file this session read at start, unchanged: it need not be read again
    std::string bytes;
    std::string_view problem;
    if (!ReadAll(m_fd, bytes)) problem = std::strerror(errno);
    std::vector<std::string_view> entries;
    if (problem.empty() && !StoredEntries(bytes, entries)) problem = Tr("not a history file: it does not start with _HiStOrY_V2_");
    // An entry cut short (a kill or a full disk in the middle of a write elsewhere) is dropped
    // before anything is appended to it.
    if (problem.empty() && !bytes.empty() && bytes.back() != '\n') {
        size_t whole = entries.empty() ? 0 : static_cast<size_t>(entries.back().end() - bytes.data()) + 1;
        if (bytes.size() >= kHeader.size() && whole < kHeader.size()) whole = kHeader.size();
        if (::ftruncate(m_fd, static_cast<off_t>(whole)) != 0) problem = std::strerror(errno);
    }
    if (!problem.empty()) {
        Fail(kCannotWrite, problem);
        return false;
    }
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_lineCount = entries.size();
    return true;
}

void HistoryFile::Add(std::string_view line) {
    if (m_hasLast && line == m_last) return;
    m_last = line;
    m_hasLast = true;
    if (!Saving() || !LockCurrent()) return;
    if (!m_examined && !Examine()) {
        Unlock();
        return;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        Fail(kCannotWrite, errno);
        Unlock();
        return;
    }
    std::string record = info.st_size == 0 ? std::string(kHeader) : std::string();
    record += EncodeHistoryLine(line);
    record += '\n';
    if (!WriteAll(m_fd, record)) {
        int error = errno;
        // Whatever part of the entry got in is taken out again, so the file ends in a whole line.
        if (::ftruncate(m_fd, info.st_size) != 0) error = errno;
        Fail(kCannotWrite, error);
        Unlock();
        return;
    }
    if (++m_lineCount >= 2 * m_kept) Rewrite();
    Unlock();
}

void HistoryFile::Unlock() {
    if (m_fd >= 0) ::flock(m_fd, LOCK_UN);
}

bool HistoryFile::Rewrite() {
    std::string bytes;
    std::vector<std::string_view> entries;
    if (!ReadAll(m_fd, bytes)) {
        Fail(kCannotRead, errno);
        return false;
    }
    if (!StoredEntries(bytes, entries)) {
        Fail(kCannotRewrite, Tr("not a history file: it does not start with _HiStOrY_V2_"));
        return false;
    }
    size_t first = entries.size() > m_kept ? entries.size() - m_kept : 0;
    std::string kept(kHeader);
    if (first < entries.size()) {
        const char* from = entries[first].data();
        kept.append(from, static_cast<size_t>(entries.back().end() - from));
        kept += '\n';
    }
    RemoveStaleTemporaries(*m_path);
    std::string pattern = m_path->string() + std::string(kTemporaryMarker) + "XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_APPEND | O_CLOEXEC);  // made 0600
    if (fd < 0) {
        Fail(kCannotRewrite, errno);
        return false;
    }
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(pattern.c_str());
        Fail(kCannotRewrite, error);
        return false;
    };
    if (!WriteAll(fd, kept) || ::fsync(fd) != 0) return abandon(errno);
    if (::rename(pattern.c_str(), m_path->c_str()) != 0) return abandon(errno);
    // The rename itself reaches the disk with the folder.
    int folder = ::open(m_path->parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    struct stat info {};
    // The old file, unlinked by the rename: what it held is in the new one. Closing it lets the
    // sessions waiting for its lock go on, to find the new file in its place.
    ::close(m_fd);
    m_fd = fd;
    if (::fstat(fd, &info) == 0) {
        m_device = info.st_dev;
        m_inode = info.st_ino;
    }
    m_lineCount = entries.size() - first;
    return true;
}

// The expression panel's file (see expression_store.h). Its form: a first line that names it,
// the result on the second line, then the script's bytes to the end of the file, untouched.
#include "app/expression_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/printable_name.h"
#include "platform/file_save.h"
#include "resources/translation/translate.h"

namespace {

// Keeps one script and its result on disk between runs. Load reads the file under size and type
// checks and passes the bytes to Decode; Save builds them with Encode and replaces the file only
// when they differ from m_written, which both methods set on success. Fail sets m_failed, which
// silences later messages and turns Save off for the rest of the object's life. Load therefore has
// to run before Save, or a file it would have refused is replaced.
constexpr std::string_view kHeader = "scalvane expression panel 1\n";
constexpr std::string_view kResultKey = "result ";
// A script longer than this is not one the window saved (the engine refuses far less).
constexpr size_t kMostBytes = size_t{64} << 20;

constexpr const char* kCannotRead =
    TrNoop("cannot read the saved expression %s (%s); the expression panel starts afresh and is not saved");
constexpr const char* kCannotSave = TrNoop("cannot save the expression panel in %s (%s)");

}  // namespace

ExpressionStore::ExpressionStore(std::optional<std::filesystem::path> path, std::ostream& err)
    : m_path(std::move(path)), m_err(err) {}

std::optional<std::filesystem::path> ExpressionStore::DefaultPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An empty value fails the '/' test too, since its first character is the terminator, so HOME
    // is tried next.
    if (state != nullptr && state[0] == '/') return std::filesystem::path(state) / "scalvane" / "expression";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "state" / "scalvane" / "expression";
    return std::nullopt;
}

std::string ExpressionStore::Encode(const SavedExpression& saved) {
    std::string bytes(kHeader);
    bytes += kResultKey;
    // Line breaks are dropped because Decode ends the result at the first '\n'. A result "1\r\n2"
    // is stored as "12"; the script runs to the end of the file and needs no such filter.
    for (char c : saved.result)
        if (c != '\r' && c != '\n') bytes += c;
    bytes += '\n';
    bytes += saved.script;
    return bytes;
}

std::optional<SavedExpression> ExpressionStore::Decode(const std::string& bytes) {
    if (bytes.compare(0, kHeader.size(), kHeader) != 0) return std::nullopt;
    const size_t resultAt = kHeader.size();
    if (bytes.compare(resultAt, kResultKey.size(), kResultKey) != 0) return std::nullopt;
    const size_t end = bytes.find('\n', resultAt);
    if (end == std::string::npos) return std::nullopt;
    SavedExpression saved;
    // The header takes 28 bytes and the key 7, so with the result "12" the '\n' is at 37 and the
    // length is 37 - 28 - 7 = 2. The key holds no '\n', so the length cannot go below zero.
    saved.result = bytes.substr(resultAt + kResultKey.size(), end - resultAt - kResultKey.size());
    saved.script = bytes.substr(end + 1);
    return saved;
}

// Needs m_path to be set, as it is dereferenced here; Load and Save return early without one.
void ExpressionStore::Fail(const char* what, const std::string& reason) {
    if (m_failed) return;
    m_failed = true;
    m_err << "scalvane: " << FillText(Tr(what), {PrintableName(m_path->string()), reason}) << '\n' << std::flush;
}

std::optional<SavedExpression> ExpressionStore::Load() {
    if (!m_path) return std::nullopt;
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOFOLLOW makes a
    // link in the last place fail with ELOOP.
    int fd = ::open(m_path->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Fail is not called, so m_failed stays false and Save may create the file.
        if (errno == ENOENT) return std::nullopt;  // the first start: made by the first save
        Fail(kCannotRead, errno == ELOOP ? Tr("it is a symbolic link") : std::strerror(errno));
        return std::nullopt;
    }
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        problem = Tr("not a regular file");
    else if (static_cast<size_t>(info.st_size) > kMostBytes)
        problem = Tr("too large");
    std::string bytes;
    char chunk[65536];
    while (problem.empty()) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = std::strerror(errno);
        if (got <= 0) break;
        bytes.append(chunk, static_cast<size_t>(got));
        // Checked again while reading, because the file can grow after fstat.
        if (bytes.size() > kMostBytes) problem = Tr("too large");
    }
    ::close(fd);
    std::optional<SavedExpression> saved;
    if (problem.empty() && !(saved = Decode(bytes))) problem = Tr("not a saved expression panel");
    if (!problem.empty()) {
        Fail(kCannotRead, problem);
        return std::nullopt;
    }
    // Lets a Save of the same contents skip the write.
    m_written = bytes;
    return saved;
}

void ExpressionStore::Save(const SavedExpression& saved) {
    if (!m_path || m_failed) return;
    std::string bytes = Encode(saved);
    if (m_written && *m_written == bytes) return;
    std::string reason;
    if (!ReplaceFileContents(*m_path, bytes, reason)) {
        Fail(kCannotSave, reason);
        return;
    }
    m_written = std::move(bytes);
}

// Reading the data file whole and splitting it into category texts. The splitter works on
// positions in the bytes, so a text of one line is never copied and a joined one is built in a
// buffer that keeps its room; nothing is made per line or per character.
#include "units/data_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "resources/translation/translate.h"
#include "units/catalogue.h"

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

DataFileStatus ReadDataFileBytes(const std::string& path, DataFileBytes& bytes, std::string& problem, size_t limit) {
    bytes = {};
    problem.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return DataFileStatus::Missing;
        problem = std::strerror(errno);
        return DataFileStatus::Unreadable;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        problem = std::strerror(errno);
        return DataFileStatus::Unreadable;
    }
    if (S_ISDIR(info.st_mode)) {
        problem = Tr("a folder, not a file");
        return DataFileStatus::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        // FIFOs, sockets and devices such as /dev/zero: nothing a catalogue is kept in.
        problem = Tr("not a regular file");
        return DataFileStatus::Unreadable;
    }

    // One byte past the limit tells a file that is too long; the size fstat gives is only a
    // first guess, as the file may change while it is read.
    const size_t wanted = limit + 1;
    size_t room = info.st_size > 0 && static_cast<unsigned long long>(info.st_size) < wanted
                      ? static_cast<size_t>(info.st_size) + 1
                      : wanted;
    std::unique_ptr<char[]> buffer(new char[room]);
    size_t total = 0;
    for (;;) {
        if (total == room) {
            if (room == wanted) break;
            size_t larger = room > wanted / 2 ? wanted : room * 2;
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), buffer.get(), total);
            buffer = std::move(grown);
            room = larger;
        }
        ssize_t got = ::read(file.Get(), buffer.get() + total, room - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::strerror(errno);
            return DataFileStatus::Unreadable;
        }
        if (got == 0) break;
        total += static_cast<size_t>(got);
    }
    DataFileStatus status = DataFileStatus::Read;
    if (total > limit) {
        // Too long: keep the lines that end within the limit, so that no line is read in part.
        std::string_view kept(buffer.get(), limit);
        std::string_view::size_type lastEnd = kept.rfind('\n');
        total = lastEnd == std::string_view::npos ? 0 : lastEnd + 1;
        status = DataFileStatus::Cut;
    }
    bytes.data = std::move(buffer);
    bytes.size = total;
    return status;
}

DataFileBytes DataFileBytes::Of(std::string_view text) {
    DataFileBytes bytes;
    bytes.data.reset(new char[text.size() + 1]);
    std::memcpy(bytes.data.get(), text.data(), text.size());
    bytes.size = text.size();
    return bytes;
}

DataFileText::DataFileText(DataFileBytes bytes, size_t textLimit)
    : m_buffer(std::move(bytes)), m_bytes(m_buffer.View()), m_textLimit(textLimit) {}

bool DataFileText::GetChar(Char& c) {
    if (m_pos >= m_bytes.size()) return false;
    c.pos = m_pos;
    c.c = m_bytes[m_pos++];
    c.size = 1;
    if (c.c == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n') {
        c.c = '\n';
        c.size = 2;
        ++m_pos;
    }
    return true;
}

int DataFileText::ReadLookAhead() {
    if (!GetChar(m_lookAhead1)) return 0;
    if (!GetChar(m_lookAhead2)) return 1;
    return 2;
}

void DataFileText::Append(size_t pos, size_t size) {
    if (!m_joining && pos == m_viewEnd) {
        m_viewEnd += size;
        return;
    }
    if (!m_joining) {
        m_joined.assign(m_bytes.substr(m_viewStart, m_viewEnd - m_viewStart));
        m_joining = true;
    }
    m_joined.append(m_bytes.substr(pos, size));
}

void DataFileText::Append(const Char& c) {
    if (c.size == 1) {
        Append(c.pos, 1);
        return;
    }
    // "\r\n" read as one "\n" is not the bytes as they lie.
    if (!m_joining) {
        m_joined.assign(m_bytes.substr(m_viewStart, m_viewEnd - m_viewStart));
        m_joining = true;
    }
    m_joined += c.c;
}

void DataFileText::AppendLine() {
    const char* begin = m_bytes.data() + m_pos;
    size_t left = m_bytes.size() - m_pos;
    const void* found = std::memchr(begin, '\n', left);
    if (found == nullptr) {
        Append(m_pos, left);
        m_pos = m_bytes.size();
        return;
    }
    size_t lineEnd = static_cast<size_t>(static_cast<const char*>(found) - m_bytes.data());
    size_t end = lineEnd > m_pos && m_bytes[lineEnd - 1] == '\r' ? lineEnd - 1 : lineEnd;
    Append(m_pos, end - m_pos);
    m_pos = lineEnd + 1;
}

bool DataFileText::NextCategory(std::string_view& text) {
    if (m_finished) return false;
    if (!m_started) {
        m_started = true;
        if (ReadLookAhead() < 2) {
            m_finished = true;
            return false;
        }
    }
    m_joining = false;
    m_viewStart = m_viewEnd = m_lookAhead1.pos;
    Append(m_lookAhead1);
    Append(m_lookAhead2);

    auto tooLong = [this] {
        if (TextSize() <= m_textLimit) return false;
        m_tooLong = true;
        m_finished = true;
        return true;
    };
    for (;;) {
        if (m_pos >= m_bytes.size()) {
            m_finished = true;
            break;
        }
        AppendLine();
        if (tooLong()) return false;
        // The end of the file within the two characters ahead ends the text without them: a
        // last line of one character (a stray ";" or digit) is dropped.
        if (ReadLookAhead() < 2) {
            m_finished = true;
            break;
        }
        if (IsCategoryStart(m_lookAhead1.c, m_lookAhead2.c)) break;  // they begin the next text
        Append(m_lookAhead1);
        Append(m_lookAhead2);
    }
    if (tooLong()) return false;
    text = m_joining ? std::string_view(m_joined)
                      : m_bytes.substr(m_viewStart, m_viewEnd - m_viewStart);
    return true;
}

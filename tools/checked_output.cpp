// Standard output with its failures remembered (see checked_output.h).
#include "tools/checked_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/file_save.h"
#include "resources/translation/translate.h"

// Bytes gather in m_buffer through overflow and xsputn, and Drain hands them to WriteAll. The
// first error stays in m_error and makes every later Drain fail. Finish drains, closes the
// descriptor and returns that error, which FinishOutput turns into a message and an exit status.
CheckedOutput::CheckedOutput(int fd) : m_fd(fd), m_lines(::isatty(fd) == 1) {
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

// Writes the buffer out; after a failure the bytes are dropped, as they can go nowhere.
bool CheckedOutput::Drain() {
    std::string_view bytes(pbase(), static_cast<size_t>(pptr() - pbase()));
    // Resetting the put pointers leaves the characters in place, so bytes still views them during
    // the write.
    setp(m_buffer, m_buffer + sizeof m_buffer);
    if (!bytes.empty() && m_error == 0) {
        if (m_closed)
            m_error = EBADF;
        else if (!WriteAll(m_fd, bytes))
            m_error = errno;
    }
    return m_error == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    // An eof argument carries no character to store, so the drain was the whole job.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    if (m_lines && c == '\n' && !Drain()) return traits_type::eof();
    return c;
}

std::streamsize CheckedOutput::xsputn(const char* bytes, std::streamsize count) {
    std::streamsize done = 0;
    // With 20000 bytes and an empty buffer, 16384 are copied, the full buffer drains, then 3616
    // are copied.
    while (done < count) {
        if (pptr() == epptr() && !Drain()) return done;
        std::streamsize room = epptr() - pptr(), step = std::min(room, count - done);
        std::memcpy(pptr(), bytes + done, static_cast<size_t>(step));
        pbump(static_cast<int>(step));
        done += step;
    }
    if (m_lines && std::memchr(bytes, '\n', static_cast<size_t>(count)) != nullptr && !Drain()) return 0;
    return done;
}

int CheckedOutput::sync() { return Drain() ? 0 : -1; }

int CheckedOutput::Finish() {
    Drain();
    if (!m_closed) {
        // Set before close, so a second call cannot close a descriptor number reused since.
        m_closed = true;
        // Some file systems report a failed write only when the file is closed.
        if (::close(m_fd) != 0 && m_error == 0 && errno != EINTR) m_error = errno;
    }
    return m_error;
}

int FinishOutput(CheckedOutput& out, int status, const char* program, std::ostream& err) {
    if (int error = out.Finish(); error != 0) {
        err << program << ": " << FillText(Tr("write error: %s"), {std::strerror(error)}) << '\n';
        // A nonzero status is kept, since it already reports a failure.
        if (status == 0) status = 1;
    }
    err.flush();
    if ((!err || std::fflush(stderr) != 0 || std::ferror(stderr)) && status == 0) status = 1;
    return status;
}

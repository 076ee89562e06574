// Standard output that knows whether what was written reached its destination: a full disk, a
// closed descriptor or a broken pipe whose signal is ignored is remembered with its reason, and
// the program says so at its end rather than report success. SIGPIPE keeps its default, so a
// reader that stops early (head) ends the program quietly as it ends any other.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

class CheckedOutput : public std::streambuf {
public:
    // fd: where the bytes go. A terminal gets each line as it ends, as a person expects; anything
    // else gets them in blocks, and at every flush.
    explicit CheckedOutput(int fd);
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Writes what is buffered and closes the descriptor; the errno of the first failure, or 0
    // when every byte got out. Nothing is written after it.
    int Finish();
    // The first write's failure so far (0: none).
    int Error() const { return m_error; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool Drain();

    int m_fd;
    bool m_lines;  // a terminal: written at every line end
    bool m_closed = false;
    int m_error = 0;
    char m_buffer[16384];
};

// The end of a program whose standard output is `out`: everything written is flushed and the
// descriptor closed, and a write that failed, to standard output or to standard error, turns a
// successful status into 1. A failure of standard output is said on err as
// "<program>: write error: <reason>".
int FinishOutput(CheckedOutput& out, int status, const char* program, std::ostream& err);

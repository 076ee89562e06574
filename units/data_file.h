// The data file as outside input: it is opened without blocking, read only when it is a regular
// file and only up to a size limit, then split into category texts by the two-character
// look-ahead of the format, working on the bytes read whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The whole table (1024 categories of 50 units) is about 1 MB; these leave room for long names
// and many constants while keeping what a hostile file can make us hold small.
inline constexpr size_t kMaxDataFileBytes = size_t{8} << 20;      // lines ending beyond it are ignored
inline constexpr size_t kMaxCategoryTextBytes = size_t{1} << 20;  // a longer text ends the reading

enum class DataFileStatus {
    None,        // no data file wanted, or not looked at yet
    Missing,     // nothing of that name
    Unreadable,  // it exists but is no regular file, or reading it failed
    Read,        // read whole
    Cut,         // longer than kMaxDataFileBytes: read up to the last line end within it
};

// The file's bytes, in a buffer that is never filled with zeros first.
struct DataFileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
    static DataFileBytes Of(std::string_view text);  // a copy, for tests and tools
};

// Opens path without blocking (a FIFO or a device never stalls us) and reads it when it is a
// regular file. problem says why an existing file was not read.
DataFileStatus ReadDataFileBytes(const std::string& path, DataFileBytes& bytes, std::string& problem,
                                 size_t limit = kMaxDataFileBytes);

// The category texts of the file's bytes, one at a time. A line that starts with "1;", "2;" or
// "3;" begins a text; any other line continues it, joined without a separator. The look-ahead
// takes the next two characters whatever they are, so a line of fewer than two characters takes
// the following line into its text, line end included. "\r\n" reads as "\n".
class DataFileText {
public:
    explicit DataFileText(DataFileBytes bytes, size_t textLimit = kMaxCategoryTextBytes);

    // The next text, valid until the next call; false at the end, and from the first text longer
    // than the limit on (that text and the rest of the file are left out).
    bool NextCategory(std::string_view& text);
    bool StoppedAtLongText() const { return m_tooLong; }

private:
    struct Char {
        char c = 0;
        size_t pos = 0;  // where it lies in the bytes
        size_t size = 0; // bytes it took: 2 for "\r\n"
    };
    bool GetChar(Char& c);  // one character, "\r\n" as "\n"; false at the end
    int ReadLookAhead();    // how many of the two characters were there
    void AppendLine();      // the rest of the current line, without its line end
    void Append(size_t pos, size_t size);  // bytes [pos, pos + size) go on the text
    void Append(const Char& c);
    size_t TextSize() const { return m_joining ? m_joined.size() : m_viewEnd - m_viewStart; }

    DataFileBytes m_buffer;
    std::string_view m_bytes;     // the buffer's bytes
    size_t m_pos = 0;
    size_t m_textLimit;
    bool m_started = false;
    bool m_finished = false;
    bool m_tooLong = false;
    Char m_lookAhead1;  // the first two characters of the line after the text so far
    Char m_lookAhead2;
    // A text that lies in the bytes as it is (one line) is a view of them; one joined from lines
    // is built in m_joined, which keeps its room from text to text.
    size_t m_viewStart = 0;
    size_t m_viewEnd = 0;
    bool m_joining = false;
    std::string m_joined;
};

// The interactive evaluator's history file: read once at start, one line appended per entry,
// and rewritten to its newest lines (a new file renamed over the old one) when it has grown to
// twice that many. Sessions at once share it: each change is made under the file's lock, so
// none loses an entry to another's rewrite. The format is the line editor's own: a "_HiStOrY_V2_" line, then one entry a
// line with blanks, backslashes, control bytes and invalid UTF-8 written as \ooo.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// One entry as it is stored, without its line end, and back. Decoding also reads the other
// escapes the line editor writes (\^A, \M-x, \M^x).
std::string EncodeHistoryLine(std::string_view line);
std::string DecodeHistoryLine(std::string_view stored);

class HistoryFile {
public:
    static constexpr size_t kKept = 1000;

    // path: where the history lives (nullopt: kept in memory only, nothing said). A problem is
    // written to err once, with its reason; from then on nothing more is written to the file.
    HistoryFile(std::optional<std::filesystem::path> path, std::ostream& err, size_t kept = kKept);
    ~HistoryFile();
    HistoryFile(const HistoryFile&) = delete;
    HistoryFile& operator=(const HistoryFile&) = delete;

    // The newest entries read at start, oldest first, at most `kept` of them.
    const std::vector<std::string>& Loaded() const { return m_loaded; }

    // Appends one entry; the same entry twice in a row is stored once.
    void Add(std::string_view line);

    bool Saving() const { return m_path.has_value() && !m_failed; }

private:
    void Load();
    bool OpenForAppend();
    // m_fd open on the file at the path, and its lock taken; false (said) when that cannot be.
    bool LockCurrent();
    void Unlock();
    // The first look at a file opened to append to: its entries counted, a last one cut short
    // taken out. Under the lock.
    bool Examine();
    bool Rewrite();
    void Fail(const char* what, int error);
    void Fail(const char* what, std::string_view reason);

    std::optional<std::filesystem::path> m_path;
    std::ostream& m_err;
    size_t m_kept;
    std::vector<std::string> m_loaded;
    std::string m_last;     // the newest entry, so that a repeat is not stored again
    bool m_hasLast = false;
    bool m_failed = false;
    int m_fd = -1;           // open for appending after the first Add
    bool m_examined = false;      // m_fd's file has been looked at (Examine)
    dev_t m_device = 0;      // the file read at start, or the one this session last examined or wrote
    ino_t m_inode = 0;
    size_t m_lineCount = 0;  // entries in the file as far as this session knows
    size_t m_loadedSize = 0;      // the size of the file read at start
    bool m_loadedWhole = false;   // and whether it ended in a whole entry
};

// What the expression panel keeps between runs: the user's script and the result shown when the
// window closed, in one file of the user's state folder ($XDG_STATE_HOME/scalvane/expression,
// ~/.local/state when that is unset or relative). The file is replaced whole at every save.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

struct SavedExpression {
    std::string script;  // as the expression box holds it, "\r\n" between lines
    std::string result;
};

class ExpressionStore {
public:
    // path: where the file lives (nullopt: nothing kept, nothing said). A problem is written to
    // err once, with its reason; a file that is there but not this store's is never written over.
    ExpressionStore(std::optional<std::filesystem::path> path, std::ostream& err);

    // The state folder's file, or nullopt when there is no absolute home to put it under.
    static std::optional<std::filesystem::path> DefaultPath();

    // What the last save left; nullopt on the first start ever, and when the file cannot be used.
    std::optional<SavedExpression> Load();
    // Replaces the file with `saved`; unchanged contents are not written again.
    void Save(const SavedExpression& saved);

    // The file's bytes for `saved`, and back; nullopt for bytes that are not this store's.
    static std::string Encode(const SavedExpression& saved);
    static std::optional<SavedExpression> Decode(const std::string& bytes);

private:
    void Fail(const char* what, const std::string& reason);

    std::optional<std::filesystem::path> m_path;
    std::ostream& m_err;
    bool m_failed = false;
    std::optional<std::string> m_written;  // the bytes the file is known to hold
};

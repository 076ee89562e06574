// The expression engine's public face: one Engine object holds everything a run of the program
// remembers (variables, the current script, the result, the conditional state, the lexer's memory,
// the error flag). The program's entry points make one and hand it down; tests, fuzzers and
// benchmarks make their own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double OUT_OF_RANGE_VALUE = 1e100;
inline constexpr double UNDEFINED_VALUE = 12345;

// The code of a failed evaluation: what a walker returns for a refused run-time index or a missing
// second argument, what a failing line yields as its value, and what the error flag
// (GetEngineError) holds after an evaluation that ran out of memory. The tools show it as "ERROR 1".
inline constexpr int EVALUATION_ERROR = 1;

// Where the engine's message boxes and diagnostics go. The program connects real message boxes,
// the command line tool stderr, tests a recorder.
class EngineSink {
public:
    virtual ~EngineSink() = default;
    virtual void ShowPlainMessage(std::string_view text, std::string_view caption) = 0; // caption "Scalvane"
    virtual void Diagnostic(std::string_view text) = 0;      // the standard-error lines, e.g. "Syntax error.\n"
    virtual void StandardOutput(std::string_view text) = 0;  // "\n bad syntax\n"
};

// Swallows everything: for benchmarks and fuzzing, where nobody reads the messages.
class SilentEngineSink final : public EngineSink {
public:
    void ShowPlainMessage(std::string_view, std::string_view) override {}
    void Diagnostic(std::string_view) override {}
    void StandardOutput(std::string_view) override {}
};

struct EngineState;

// What a quiet evaluation learned in place of the boxes it held back.
struct QuietEvaluation {
    double value = 0;       // what EvalText would have returned
    bool evaluated = false; // every line parsed and nothing raised an engine message
    std::string message;    // the first message box it held back, as the box would have read
};

// A name of the last script's text that a reader may have mistaken; the command line's strict
// mode warns of them. Only the first parse of each line records, so a name is recorded once per
// place it stands at.
struct NameNote {
    enum Kind : uint8_t {
        ReadUnassigned,  // read as a value while no text had assigned it: it read UNDEFINED_VALUE
        HoldsOperator,   // holds one of > < & | ? :, which are operators only between blanks
    };
    Kind kind = ReadUnassigned;
    std::string name;
    size_t offset = 0;   // the byte of the text the name starts at
};

// Where and why the first line of a script that failed to parse failed. The fault is a place
// between two tokens of the line: `after` is the token before it, `before` the one after it (empty
// at either end of the line).
struct ParseFailure {
    enum Reason : uint8_t {
        OperandMissing,        // "2*", "*2", "()"
        BracketNotClosed,      // "(1+2"
        BracketNotOpened,      // "1+2)"
        CommaOutsideBrackets,  // "1,2"
        CommaAfterPrefix,      // "(-1,2)": a term begun by "-" or "~" ends at a ","
        NotAfterNegate,        // "-~1"
        UnknownFunction,       // name(...) where name is neither a variable nor a function
        IndexOutOfRange,       // an element index beyond 0..31
        IndexWithoutEquals,    // an assignment's "(" index with no "=" after it
        TooDeep,               // more nesting than the parser's stack holds
        EmptyLine,             // a text of one blank line
        Unreadable,            // none of the above
    };
    Reason reason = Unreadable;
    size_t lineStart = 0;  // the byte of the text the line starts at
    std::string after;
    std::string before;
    std::string name;      // UnknownFunction and IndexOutOfRange: the name
};

class Engine {
public:
    // The sink stays for the engine's life and must outlive it. nullptr: everything to stderr,
    // message boxes as "Scalvane:<text>".
    explicit Engine(EngineSink* sink = nullptr);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    double EvalText(const char* text);              // nullptr = absent text
    double EvalText(const std::string& text);       // read up to the first zero byte, like the C form
    int GetEngineError() const;
    bool LastParseFailed() const;                   // the parse-failed flag of the current script
    // The first failing line of the current script; nothing when every line parsed.
    const std::optional<ParseFailure>& LastParseFailure() const;
    // EvalText for a caller that cannot stop for a box (the units panel converts at every
    // keystroke): nothing of this one call reaches the sink, and it starts and ends with a fresh
    // lexer memory. The error flag keeps its meaning.
    QuietEvaluation EvalTextQuietly(const std::string& text);
    EngineSink* Sink() const;                      // the sink in use (never null)

    // Element `element` (0-31) of the variable called `name`; nothing when there is no such variable.
    std::optional<double> VariableElement(std::string_view name, int element = 0) const;
    double EngineResult() const;
    // What the last EvalText (or EvalTextQuietly) noted of its names, in the order met, while
    // recording them is on; empty while it is off.
    const std::vector<NameNote>& NameNotes() const;
    // Whether evaluations record NameNotes: off until a reader of them turns it on, so that an
    // evaluation nobody asks about pays nothing for them. Every symbol keeps what its notes would
    // say either way, so the first evaluation after turning it on records what it should.
    void SetRecordNameNotes(bool record);
    bool RecordsNameNotes() const;

private:
    friend EngineState& StateOf(Engine& engine);
    std::unique_ptr<EngineState> m_state;
};

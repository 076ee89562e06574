// Everything the engine keeps between calls of EvalText, in one record owned by an Engine object.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/compiled_script.h"
#include "engine/engine.h"
#include "engine/lexer.h"
#include "engine/messages.h"
#include "engine/numeric_functions.h"
#include "engine/parse_tree.h"
#include "engine/symbol_table.h"

enum class LineKind : uint8_t { Plain = 0, LoopInit = 1, LoopCondition = 2, LoopStep = 3 };

// A loop stops after this many runs of its body when its condition still holds, or earlier once its
// rounds have run STATEMENT_LIMIT statements in all, so that a long body cannot freeze the program.
// The fuzzing build (SCALVANE_FUZZ_LIMITS) keeps both small so that one input runs in milliseconds.
#ifdef SCALVANE_FUZZ_LIMITS
inline constexpr int64_t LOOP_LIMIT = 10000;
inline constexpr int64_t STATEMENT_LIMIT = 100000;
#else
inline constexpr int64_t LOOP_LIMIT = 10000000;
inline constexpr int64_t STATEMENT_LIMIT = 100000000;
#endif

// Walked scripts of at least this many bytes drop the trees of the lines that run once and parse
// those lines again as they run, so that what a long script holds is what its loop needs; shorter
// scripts, most of all the one-line texts of the tools, keep their trees and are parsed once.
inline constexpr size_t REPARSE_FROM_BYTES = 64 * 1024;

// Within one evaluation at most this many diagnostic lines are written (see messages.h).
inline constexpr int32_t DIAGNOSTIC_LINE_LIMIT = 100;

// How statements run. Auto compiles scripts with a loop and walks the rest, whose lines run once
// each, so compiling them would cost more than it saves. The others are for tests.
enum class EvaluationForm : uint8_t { Auto, Compiled, TreeWalker, ExplicitStack };

// The current text. Lines live in one buffer, each ended by a zero written over its trimmed end.
// Lines that run once in a walked script are parsed twice: all of them first, to know that the
// whole text parses and to make its names, each tree dropped as soon as it is built; then each
// again just before it runs, into the same scratch memory. Only the statements of lines that can
// run more than once, or that the compiled form needs, are kept in nodes.
struct Script {
    std::string text;
    std::vector<size_t> lineStart;
    std::vector<LineKind> kinds;        // count + 2 entries; empty: no text given
    std::vector<Statement*> statements; // count + 2 entries; none for empty lines and lines parsed again
    NodeArena nodes;                    // the kept statements
    NodeArena scratch;                  // the statement of the line that is parsed to run next
    int32_t count = 0;
    int32_t parsedAgainThrough = -1;    // lines 0..this are parsed again as they run
    LexerMemory lexerBefore;            // the lexer's memory before line 0, for the second parse
    uint64_t madeBefore = 0;            // NameReplay::made before line 0, for the second parse
    bool parseFailed = false;
    bool storageMoved = false;          // a symbol that was there before widened (WidenFound)

    char* Line(int32_t i) { return &text[lineStart[static_cast<size_t>(i)]]; }
    // Whether PrepareScript parses line i: a lone line is parsed even when empty.
    bool HasStatement(int32_t i) { return *Line(i) != '\0' || count == 1; }
};

// How the parser resolves names, so that a second parse of a line finds what the first found. A
// symbol made by a parse carries a serial number (Symbol::madeBy); a name that a line looks up
// without making it (a function call, an index variable) counts only if its symbol was made before
// the lookup. The empty name, whose symbol a later insertion drops, is resolved from a record.
struct NameReplay {
    uint64_t made = 1;      // the serial number of the next symbol a parse makes; 0: not made by one
    bool replaying = false; // the second parse: nothing is made, and the records are read
    struct EmptyName {
        double* storage;    // none: the lookup found nothing
        SymbolKind kind;
        bool madeHere;
    };
    std::vector<EmptyName> emptyNames;
    size_t nextEmptyName = 0;
};

// One pending node of the explicit-stack walk used for very deep trees: the node, with how far its
// evaluation has come (0, 1 or 2) in the low bits of its address. The left operands that wait for a
// right one are on a stack of their own (EngineState::pendingOperands), so that the long left
// spine of a chain like 1+1+...+1 costs one word a node.
class EvalFrame {
public:
    explicit EvalFrame(const ExprNode* node) : m_bits(reinterpret_cast<uintptr_t>(node)) {}
    const ExprNode* Node() const { return reinterpret_cast<const ExprNode*>(m_bits & ~kStageMask); }
    unsigned Stage() const { return static_cast<unsigned>(m_bits & kStageMask); }
    void SetStage(unsigned stage) { m_bits = (m_bits & ~kStageMask) | stage; }

private:
    static constexpr uintptr_t kStageMask = 3;
    static_assert(alignof(ExprNode) > kStageMask, "a node's address leaves room for the stage");
    uintptr_t m_bits;
};

// Where the explicit-stack walk is in a chain: the next link, and the value so far.
struct ChainCursor {
    const ChainBlock* block;
    int32_t at;
    double value;
};

// What the diagnostic flood limit remembers within one evaluation.
struct DiagnosticBudget {
    std::string last;      // the latest diagnostic written
    // The numbers it was made of, when it was made of numbers, so that a repeat is recognised
    // without formatting it again.
    bool numbersKnown = false;
    MessageId numbersId{};
    double a = 0, b = 0;
    std::string_view name;
    int64_t repeats = 0;   // identical ones since, not yet written
    int32_t written = 0;   // lines written
    int64_t leftOut = 0;   // diagnostics dropped once the lines ran out
};

struct EngineState {
    EngineSink* sink = nullptr;
    std::unique_ptr<SymbolTable> symbols;  // made by the first EvalText
    Script script;
    double engineResult = 0;               // EngineResult
    ConditionalState conditional;
    LexerMemory lexer;
    NameReplay names;
    int32_t engineError = 0;
    std::vector<EvalFrame> frames;         // both reserved at parse time for the deepest tree
    std::vector<double> pendingOperands;
    std::vector<ChainCursor> chainCursors; // reserved at parse time for the chains of a statement
    EvaluationForm form = EvaluationForm::Auto;
    int64_t loopLimit = LOOP_LIMIT;        // tests and fuzzing lower the bounds
    int64_t statementLimit = STATEMENT_LIMIT;
    size_t reparseFrom = REPARSE_FROM_BYTES;  // tests lower it to walk short scripts the long way
    bool chainRuns = true;                // false: long runs of operators stay trees of nodes (tests)
    CompiledScript compiled;               // the current script's code when it was compiled
    DiagnosticBudget diagnostics;
    bool inLoop = false;                   // the runner is repeating the loop's lines
    bool loopErrorShown = false;           // this loop run has shown its evaluation error
    QuietEvaluation* quiet = nullptr;      // set while EvalTextQuietly runs: messages are held back here
    std::vector<NameNote> nameNotes;       // Engine::NameNotes of the current script
    bool recordNameNotes = false;          // Engine::SetRecordNameNotes
    std::optional<ParseFailure> parseFailure;  // Engine::LastParseFailure
    // What the failure paths of a parse found, for the line that PrepareScript then records;
    // byName: the failure is a name's (no diagnosis of the line's form follows).
    ParseFailure lineFailure;
    bool lineFailureByName = false;
};

EngineState& StateOf(Engine& engine);

// The steps of EvalText, in the order it runs them. ReleaseScript drops the current script
// (its statements, line table and retired symbols) before the next text is read.
void ReleaseScript(EngineState& state);
void SplitLines(Script& script, const char* text);
void TrimLines(Script& script);
void PrepareScript(EngineState& state);
double RunScript(EngineState& state);

// Which lines RunScript runs once and which it repeats.
struct ScriptPlan {
    int32_t init = -1;       // lines 0..init run once
    int32_t condition = -1;  // with a loop: its lines
    int32_t step = -1;
    bool loop = false;
    int64_t roundLimit = 0;  // rounds before the loop is stopped
};
ScriptPlan PlanScript(const EngineState& state);
// Whether RunScript compiles the script rather than walking its trees.
bool CompilesScript(const EngineState& state, const ScriptPlan& plan);

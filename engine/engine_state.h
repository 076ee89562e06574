// Everything the engine keeps between calls of EvalText, in one record owned by an Engine object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/lexer.h"
#include "engine/numeric_functions.h"
#include "engine/parse_tree.h"
#include "engine/symbol_table.h"

enum class LineKind : uint8_t { Plain = 0, LoopInit = 1, LoopCondition = 2, LoopStep = 3 };

// A loop stops after this many runs of its body when its condition still holds. The fuzzing
// build (SCALVANE_FUZZ_LIMITS) keeps it small so that one input runs in milliseconds.
#ifdef SCALVANE_FUZZ_LIMITS
inline constexpr int64_t LOOP_LIMIT = 10000;
#else
inline constexpr int64_t LOOP_LIMIT = 10000000;
#endif

// The current text. Lines live in one buffer, each ended by a zero written over its trimmed end.
struct Script {
    std::string text;
    std::vector<size_t> lineStart;
    std::vector<LineKind> kinds;                         // count + 2 entries; empty: no text given
    std::vector<std::unique_ptr<Statement>> statements;  // count + 2 entries; none for empty lines
    int32_t count = 0;
    bool parseFailed = false;

    char* Line(int32_t i) { return &text[lineStart[static_cast<size_t>(i)]]; }
};

// One pending node of the explicit-stack walk used for very deep trees.
struct EvalFrame {
    const ExprNode* node;
    double a;
    double b;
    int32_t parent;  // -1: the root, whose value goes to the caller's out
    uint8_t slot;    // 0: parent's a, 1: parent's b
    uint8_t stage;
};

struct EngineState {
    EngineSink* sink = nullptr;
    std::unique_ptr<SymbolTable> symbols;  // made by the first EvalText
    Script script;
    double engineResult = 0;               // EngineResult
    ConditionalState conditional;
    LexerMemory lexer;
    int32_t engineError = 0;
    std::vector<EvalFrame> frames;         // reserved at parse time for the deepest tree
    bool forceIterative = false;           // tests: walk every tree with the explicit stack
    bool inLoop = false;                   // the runner is repeating the loop's lines
    bool loopErrorShown = false;           // this loop run has shown its evaluation error
    QuietEvaluation* quiet = nullptr;      // set while EvalTextQuietly runs: messages are held back here
};

EngineState& StateOf(Engine& engine);

// The steps of EvalText, in the order it runs them. ReleaseScript drops the current script
// (its statements, line table and retired symbols) before the next text is read.
void ReleaseScript(EngineState& state);
void SplitLines(Script& script, const char* text);
void TrimLines(Script& script);
void PrepareScript(EngineState& state);
double RunScript(EngineState& state);

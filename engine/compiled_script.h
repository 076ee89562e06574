// Compiled scripts: the parse trees of a text turned into a register code of three-address
// instructions over variable elements, constants and temporaries, with fused forms for the shapes a
// loop spends its time in. It is one more way to run the same trees, under the same rules as the
// tree walkers.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

struct EngineState;
struct ExprNode;
struct Statement;
struct ScriptPlan;

enum class Op : uint8_t;

struct Instr {
    const void* handler = nullptr;  // filled in when the code is run first
    const double* a = nullptr;      // operands: a variable's element, a constant or a temporary
    const double* b = nullptr;
    double* dst = nullptr;          // temporary or assignment target
    const Instr* jump = nullptr;
    union {
        const ExprNode* node = nullptr;  // for diagnostics and routines
        const Statement* statement;
    };
    int64_t count = 0;              // rounds, or the role of a line's value
    int32_t jumpIndex = -1;
    Op op{};
};

struct CompiledScript {
    std::vector<Instr> code;
    std::unique_ptr<double[]> temps;
    double scratch = 0;          // the target of lines without one
    double result = 0;           // RunCompiled's result while it runs
    int32_t fallbacks = 0;       // statements left to the walker because their trees are too deep
    bool linked = false;
};

// Replaces out by the code of the current script, run as the plan says.
void CompileScript(EngineState& state, const ScriptPlan& plan, CompiledScript& out);

// Runs compiled code; returns what RunScript returns.
double RunCompiled(EngineState& state, CompiledScript& program);

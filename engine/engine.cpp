// The Engine object: EvalText runs the steps of a script (engine_state.h) on the state it owns,
// and reports what it shows through the sink it was made with.
#include "engine/engine.h"

#include <cstdio>
#include <new>

#include "engine/engine_state.h"
#include "engine/messages.h"

namespace {

// The sink of an engine made without one: everything to standard error, a message box as
// "caption:text".
class StderrSink final : public EngineSink {
public:
    void ShowPlainMessage(std::string_view text, std::string_view caption) override {
        Write(caption);
        Write(":");
        Write(text);
        Write("\n");
    }
    void Diagnostic(std::string_view text) override { Write(text); }
    void StandardOutput(std::string_view text) override { Write(text); }

private:
    static void Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }
};

StderrSink g_stderrSink;

}  // namespace

Engine::Engine(EngineSink* sink) : m_state(std::make_unique<EngineState>()) {
    m_state->sink = sink != nullptr ? sink : &g_stderrSink;
}

Engine::~Engine() = default;

EngineState& StateOf(Engine& engine) { return *engine.m_state; }

EngineSink* Engine::Sink() const { return m_state->sink; }

namespace {

double Evaluate(EngineState& state, const char* text) {
    try {
        if (!state.symbols) {
            try {
                state.symbols = CreateSymbolTable();
            } catch (const std::bad_alloc&) {
                Report(state, MessageId::CannotInitiateSymbolTable);
                return OUT_OF_RANGE_VALUE;  // tried again on the next call
            }
        }
        ReleaseScript(state);
        state.nameNotes.clear();
        state.parseFailure.reset();
        if (text) {
            state.script.parseFailed = false;
            SplitLines(state.script, text);
            TrimLines(state.script);
            PrepareScript(state);
        }
        return RunScript(state);
    } catch (const std::bad_alloc&) {
        state.inLoop = false;
        // Nothing in a run allocates; memory can only run out while a huge text is parsed.
        ReleaseScript(state);
        state.engineError = EVALUATION_ERROR;
        return OUT_OF_RANGE_VALUE;
    }
}

}  // namespace

double Engine::EvalText(const char* text) {
    EngineState& state = *m_state;
    state.engineError = 0;  // the flag tells of the latest evaluation only
    const double result = Evaluate(state, text);
    if (state.diagnostics.written > 0) EndDiagnostics(state);  // nothing is owed without a line written
    return result;
}

double Engine::EvalText(const std::string& text) { return EvalText(text.c_str()); }

QuietEvaluation Engine::EvalTextQuietly(const std::string& text) {
    QuietEvaluation outcome;
    outcome.evaluated = true;  // until a message says otherwise
    // A quiet call neither inherits nor leaves the token at which a failed parse stopped: the
    // caller evaluates at every keystroke, and one half-typed text must not fail the next one.
    struct Hold {
        EngineState& state;
        ~Hold() {
            state.quiet = nullptr;
            state.lexer = LexerMemory{};
        }
    } hold{*m_state};
    m_state->lexer = LexerMemory{};
    m_state->quiet = &outcome;
    outcome.value = EvalText(text);
    if (m_state->script.parseFailed) outcome.evaluated = false;
    return outcome;
}

int Engine::GetEngineError() const { return m_state->engineError; }

bool Engine::LastParseFailed() const { return m_state->script.parseFailed; }
const std::optional<ParseFailure>& Engine::LastParseFailure() const { return m_state->parseFailure; }

double Engine::EngineResult() const { return m_state->engineResult; }

const std::vector<NameNote>& Engine::NameNotes() const { return m_state->nameNotes; }

void Engine::SetRecordNameNotes(bool record) { m_state->recordNameNotes = record; }

bool Engine::RecordsNameNotes() const { return m_state->recordNameNotes; }

std::optional<double> Engine::VariableElement(std::string_view name, int element) const {
    if (!m_state->symbols || element < 0 || element >= VARIABLE_ELEMENTS) return std::nullopt;
    Symbol* symbol = FindSymbol(*m_state->symbols, name);
    if (!symbol) return std::nullopt;
    return symbol->Element(element);
}

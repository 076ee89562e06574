// Filling and routing of the engine's messages.
#include "engine/messages.h"

#include <cstring>

#include "engine/engine_state.h"
#include "engine/number_format.h"

std::string FillMessage(MessageId id, std::initializer_list<std::string_view> args) {
    std::string_view pattern = Tr(kMessages[static_cast<size_t>(id)].text.data());
    std::string text;
    const std::string_view* arg = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && arg != args.end()) {
            size_t length = pattern.compare(i, 3, "%lg") == 0 ? 3 : 2;  // %s, %d, %lg
            text += *arg++;
            i += length - 1;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

namespace {

// One line within the limit; beyond it, `occurrences` more left out.
void WriteLine(EngineState& state, std::string_view text, int64_t occurrences) {
    DiagnosticBudget& budget = state.diagnostics;
    if (budget.written < DIAGNOSTIC_LINE_LIMIT) {
        ++budget.written;
        state.sink->Diagnostic(text);
    } else {
        budget.leftOut += occurrences;
    }
}

void WriteRepeats(EngineState& state) {
    DiagnosticBudget& budget = state.diagnostics;
    if (budget.repeats == 0) return;
    const int64_t repeats = budget.repeats;
    budget.repeats = 0;
    WriteLine(state, FillMessage(MessageId::DiagnosticRepeated, {std::to_string(repeats)}), repeats);
}

void WriteDiagnostic(EngineState& state, std::string text) {
    DiagnosticBudget& budget = state.diagnostics;
    budget.numbersKnown = false;
    if (!budget.last.empty() && text == budget.last) {
        ++budget.repeats;
        return;
    }
    WriteRepeats(state);
    WriteLine(state, text, 1);
    budget.last = std::move(text);
}

bool SameBits(double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// Once the lines have run out every further diagnostic is left out, a repeat or not, so it is
// counted without being formatted.
bool LeftOutUnformatted(EngineState& state) {
    DiagnosticBudget& budget = state.diagnostics;
    if (budget.written < DIAGNOSTIC_LINE_LIMIT) return false;
    ++budget.leftOut;
    return true;
}

}  // namespace

void ReportOutOfRange(EngineState& state, MessageId id, double a, double b, std::string_view name) {
    if (state.quiet != nullptr) return;  // nothing of a quiet evaluation is written, nor remembered
    if (LeftOutUnformatted(state)) return;
    DiagnosticBudget& budget = state.diagnostics;
    const bool pair = id == MessageId::OperatorOutOfRange;
    if (!pair) b = 0;
    if (budget.numbersKnown && budget.numbersId == id && SameBits(budget.a, a) && SameBits(budget.b, b) &&
        budget.name == name) {
        ++budget.repeats;
        return;
    }
    if (pair)
        Report(state, id, {FormatG(a), FormatG(b), name});
    else
        Report(state, id, {FormatG(a), name});
    budget.numbersKnown = true;
    budget.numbersId = id;
    budget.a = a;
    budget.b = b;
    budget.name = name;
}

void EndDiagnostics(EngineState& state) {
    WriteRepeats(state);
    DiagnosticBudget& budget = state.diagnostics;
    if (budget.leftOut > 0)
        state.sink->Diagnostic(FillMessage(MessageId::DiagnosticsLeftOut, {std::to_string(budget.leftOut)}));
    budget = DiagnosticBudget{};
}

void Report(EngineState& state, MessageId id, std::initializer_list<std::string_view> args) {
    const MessageChannel channel = kMessages[static_cast<size_t>(id)].channel;
    if (channel == MessageChannel::Diagnostic && state.quiet == nullptr && LeftOutUnformatted(state)) return;
    std::string text = FillMessage(id, args);
    if (state.quiet != nullptr) {
        // Only a box stands for a failure; the first one says why.
        if (channel == MessageChannel::Box && state.quiet->evaluated) {
            state.quiet->evaluated = false;
            state.quiet->message = std::move(text);
        }
        return;
    }
    if (channel != MessageChannel::Diagnostic) {
        // Where several channels share one stream, the count belongs before what comes next.
        WriteRepeats(state);
        state.diagnostics.last.clear();
        state.diagnostics.numbersKnown = false;
    }
    switch (channel) {
        case MessageChannel::Box: state.sink->ShowPlainMessage(text, MESSAGE_CAPTION); break;
        case MessageChannel::Diagnostic: WriteDiagnostic(state, std::move(text)); break;
        case MessageChannel::StandardOutput: state.sink->StandardOutput(text); break;
    }
}

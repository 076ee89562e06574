// Filling and routing of the engine's messages.
#include "engine/messages.h"

#include "engine/engine_state.h"

std::string FillMessage(MessageId id, std::initializer_list<std::string_view> args) {
    std::string_view pattern = kMessages[static_cast<size_t>(id)].text;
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

void Report(EngineState& state, MessageId id, std::initializer_list<std::string_view> args) {
    std::string text = FillMessage(id, args);
    if (state.quiet != nullptr) {
        // Only a box stands for a failure; the first one says why.
        if (kMessages[static_cast<size_t>(id)].channel == MessageChannel::Box && state.quiet->evaluated) {
            state.quiet->evaluated = false;
            state.quiet->message = std::move(text);
        }
        return;
    }
    switch (kMessages[static_cast<size_t>(id)].channel) {
        case MessageChannel::Box: state.sink->PlainMessageBox(text, MESSAGE_CAPTION); break;
        case MessageChannel::Diagnostic: state.sink->Diagnostic(text); break;
        case MessageChannel::StandardOutput: state.sink->StandardOutput(text); break;
    }
}

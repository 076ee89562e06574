// Every text the engine shows or writes, in one table, so tests compare against the same texts and
// nobody misspells one. Message boxes begin and end with a blank; diagnostics end with a line feed.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "resources/translation/translate.h"

struct EngineState;

enum class MessageChannel { Box, Diagnostic, StandardOutput };

// ORDER MESSAGEID: indexes kMessages.
enum class MessageId : int32_t {
    ParseTreeBuildFailed,
    UndefinedFunction,
    IndexOutOfRange,
    BadEquationSyntax,
    ErrorInEvaluating,
    CannotInitiateSymbolTable,
    LoopStopped,
    SyntaxError,
    StackOverflow,
    NoSuchOperator,
    OperatorOutOfRange,
    FunctionOutOfRange,
    BadNodeType,
    BadSyntax,
    DiagnosticRepeated,
    DiagnosticsLeftOut,
};

struct MessageEntry {
    MessageId id;
    MessageChannel channel;
    std::string_view text;  // English; %s, %d and %lg are filled in order, also in a translation
};

inline constexpr std::string_view MESSAGE_CAPTION = "Scalvane";

inline constexpr MessageEntry kMessages[] = {  // ORDER MESSAGEID
    {MessageId::ParseTreeBuildFailed, MessageChannel::Box, TrNoop(" parse tree build failed ")},
    {MessageId::UndefinedFunction, MessageChannel::Box, TrNoop(" undefined function:   \"%s\" ")},
    {MessageId::IndexOutOfRange, MessageChannel::Box, TrNoop(" index out of range for:   \"%s\" ")},
    {MessageId::BadEquationSyntax, MessageChannel::Box, TrNoop(" bad equation syntax ")},
    {MessageId::ErrorInEvaluating, MessageChannel::Box, TrNoop(" error in evaluating equation ")},
    {MessageId::CannotInitiateSymbolTable, MessageChannel::Box, TrNoop(" can not initiate symbol table ")},
    {MessageId::LoopStopped, MessageChannel::Box, TrNoop(" loop stopped after %d iterations ")},
    {MessageId::SyntaxError, MessageChannel::Diagnostic, TrNoop("Syntax error.\n")},
    {MessageId::StackOverflow, MessageChannel::Diagnostic, TrNoop("Error: stack overflow\n")},
    {MessageId::NoSuchOperator, MessageChannel::Diagnostic, TrNoop("Internal Error: no such op num %d\n")},
    {MessageId::OperatorOutOfRange, MessageChannel::Diagnostic, TrNoop("Error: %lg, %lg out of range for %s\n")},
    {MessageId::FunctionOutOfRange, MessageChannel::Diagnostic, TrNoop("Error: %lg out of range for %s\n")},
    {MessageId::BadNodeType, MessageChannel::Diagnostic, TrNoop("Internal Error: bad node type %d\n")},
    {MessageId::BadSyntax, MessageChannel::StandardOutput, TrNoop("\n bad syntax\n")},
    {MessageId::DiagnosticRepeated, MessageChannel::Diagnostic, TrNoop("(the line above repeated %d more times)\n")},
    {MessageId::DiagnosticsLeftOut, MessageChannel::Diagnostic, TrNoop("(%d more diagnostics left out)\n")},
};

constexpr bool MessagesInOrder() {
    int32_t i = 0;
    for (const MessageEntry& m : kMessages)
        if (static_cast<int32_t>(m.id) != i++) return false;
    return true;
}
static_assert(MessagesInOrder(), "kMessages must follow the order of MessageId");

// The text of a message in the current language, its conversions replaced by the given, already
// formatted, arguments.
std::string FillMessage(MessageId id, std::initializer_list<std::string_view> args = {});

// Sends the filled message to the engine's sink on the message's channel. Diagnostics are limited
// within one evaluation, so that a loop cannot flood the standard error stream: a diagnostic
// identical to the one before is counted instead of written, and after DIAGNOSTIC_LINE_LIMIT lines
// the rest are counted only.
void Report(EngineState& state, MessageId id, std::initializer_list<std::string_view> args = {});

// The out-of-range diagnostic of an operator (a, b) or a function (a alone; b is ignored), which a
// loop may repeat millions of times: a repeat is counted without being formatted.
void ReportOutOfRange(EngineState& state, MessageId id, double a, double b, std::string_view name);

// Ends an evaluation's diagnostics: writes the counts still owed and starts the limit afresh.
void EndDiagnostics(EngineState& state);

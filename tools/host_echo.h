// How the command line tool shows what the window would show in a box or a sound: a line on
// standard error each, "Scalvane:" followed by the message text as it stands.
#pragma once

#include <ostream>

#include "platform/memory_host.h"

class CStreamEcho : public CMemoryHost::Echo {
public:
    explicit CStreamEcho(std::ostream& err) : m_err(err) {}
    void OnMessage(const CMemoryHost::Message& message) override { m_err << "Scalvane:" << message.text << '\n'; }
    void OnBeep(BeepKind kind) override { m_err << (kind == BeepKind::Stop ? "stop sound" : "beep") << '\n'; }

private:
    std::ostream& m_err;
};

#include "engine/engine.h"

// The engine's boxes the same way; its own diagnostics and standard-output text go to standard
// error too, so that standard output holds nothing but results.
class CStreamEngineSink : public EngineSink {
public:
    explicit CStreamEngineSink(std::ostream& err) : m_err(err) {}
    void PlainMessageBox(std::string_view text, std::string_view) override { m_err << "Scalvane:" << text << '\n'; }
    void Diagnostic(std::string_view text) override { m_err << text; }
    void StandardOutput(std::string_view text) override { m_err << text; }

private:
    std::ostream& m_err;
};

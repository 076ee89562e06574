// The window's dialog on the in-memory host, for one subcommand of the command line tool. What
// the window would show in a box or a sound becomes a line on standard error: "Scalvane:"
// followed by the message text as it stands, "beep" or "stop sound".
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/scalvane_dlg.h"
#include "engine/engine.h"
#include "platform/memory_host.h"

class CStreamEcho : public CMemoryHost::Echo {
public:
    explicit CStreamEcho(std::ostream& err) : m_err(err) {}
    void OnMessage(const CMemoryHost::Message& message) override { m_err << "Scalvane:" << message.text << '\n'; }
    void OnBeep(BeepKind kind) override { m_err << (kind == BeepKind::Stop ? "stop sound" : "beep") << '\n'; }

private:
    std::ostream& m_err;
};

// The engine's boxes the same way; its own diagnostics and standard-output text go to standard
// error too, so that standard output holds nothing but results.
class CStreamEngineSink : public EngineSink {
public:
    explicit CStreamEngineSink(std::ostream& err) : m_err(err) {}
    void PlainMessageBox(std::string_view text, std::string_view caption) override {
        m_err << caption << ':' << text << '\n';
    }
    void Diagnostic(std::string_view text) override { m_err << text; }
    void StandardOutput(std::string_view text) override { m_err << text; }

private:
    std::ostream& m_err;
};

// Gives an engine a sink for as long as the scope lasts, and puts the previous one back.
class CEngineSinkScope {
public:
    CEngineSinkScope(Engine& engine, EngineSink* sink) : m_engine(engine), m_previous(engine.Sink()) {
        engine.SetSink(sink);
    }
    ~CEngineSinkScope() { m_engine.SetSink(m_previous); }
    CEngineSinkScope(const CEngineSinkScope&) = delete;
    CEngineSinkScope& operator=(const CEngineSinkScope&) = delete;

private:
    Engine& m_engine;
    EngineSink* m_previous;
};

// The data file every session of this run loads (empty: none). main sets it once from the
// options and the search; left alone, it is the bare name, the current directory's.
inline std::string& CliDataFile() {
    static std::string path = "Scalvane.Dat";
    return path;
}

// Creates the dialog on construction (start-up runs, the catalogue loads) and destroys it again,
// putting back the engine's previous sink.
class CCliSession {
public:
    explicit CCliSession(std::ostream& err) : m_sink(err), m_sinkScope(ProgramEngine(), &m_sink), m_echo(err) {
        host.SetEcho(&m_echo);
        m_pDialog = std::make_unique<CScalvaneDlg>(host);
        m_pDialog->Units().m_strDataFile = CliDataFile();
        host.SetEvents(m_pDialog.get());
        host.Create();
    }
    ~CCliSession() {
        host.Destroy();
        m_pDialog.reset();  // it hands back our sink, which must still exist then
    }
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    CScalvaneDlg& Dialog() { return *m_pDialog; }
    CMemoryHost host;

private:
    CStreamEngineSink m_sink;
    CEngineSinkScope m_sinkScope;
    CStreamEcho m_echo;
    std::unique_ptr<CScalvaneDlg> m_pDialog;
};

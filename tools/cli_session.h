// The window's dialog on the in-memory host, for one subcommand of the command line tool. What
// the window would show in a box or a sound becomes a line on standard error: "Scalvane:"
// followed by the message text as it stands, "beep" or "stop sound".
#pragma once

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

// The data file every session of this run loads (empty: none). main sets it once from the
// options and the search; left alone, it is the bare name, the current directory's.
inline std::string& CliDataFile() {
    static std::string path = "Scalvane.Dat";
    return path;
}

// Creates the dialog with an engine of its own on construction (start-up runs, the catalogue
// loads) and destroys it again.
class CCliSession {
public:
    explicit CCliSession(std::ostream& err) : m_echo(err), m_engine(host, err), m_dialog(host, m_engine.Get()) {
        host.SetEcho(&m_echo);
        m_dialog.Units().m_strDataFile = CliDataFile();
        host.SetEvents(&m_dialog);
        host.Create();
    }
    ~CCliSession() { host.Destroy(); }
    CCliSession(const CCliSession&) = delete;
    CCliSession& operator=(const CCliSession&) = delete;

    CScalvaneDlg& Dialog() { return m_dialog; }
    CMemoryHost host;

private:
    CStreamEcho m_echo;
    CDialogEngine m_engine;
    CScalvaneDlg m_dialog;
};

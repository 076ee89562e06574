// What every command of the command line tool shares: the engine's messages as lines on standard
// error, the data file of this run, and the catalogue loaded from it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "units/catalogue_loader.h"
#include "units/category_table.h"

// The engine's boxes become "Scalvane:" lines on standard error; its own diagnostics and
// standard-output text go there too, so that standard output holds nothing but results.
class StreamEngineSink : public EngineSink {
public:
    explicit StreamEngineSink(std::ostream& err) : m_err(err) {}
    void ShowPlainMessage(std::string_view text, std::string_view caption) override {
        m_err << caption << ':' << text << '\n';
    }
    void Diagnostic(std::string_view text) override { m_err << text; }
    void StandardOutput(std::string_view text) override { m_err << text; }

private:
    std::ostream& m_err;
};

// The data file every command of this run loads (empty: none). main sets it once from the
// options and the search; left alone, it is the bare name, the current directory's.
inline std::string& CliDataFile() {
    static std::string path = "Scalvane.Dat";
    return path;
}

// The catalogue as the window loads it at start, from the data file of this run, evaluated with
// the engine given; with constantsOnly, the constants text alone, the unit categories checked but
// not kept.
class CliCatalogue {
public:
    explicit CliCatalogue(Engine& engine, bool constantsOnly = false) : m_table(engine), m_loader(engine) {
        m_loader.m_dataFilePath = CliDataFile();
        m_loader.m_constantsOnly = constantsOnly;
        m_loader.Load(m_table, m_constants);
    }
    CategoryTable& Table() { return m_table; }
    const CatalogueReport& Report() const { return m_loader.Report(); }
    const std::string& Constants() const { return m_constants; }

private:
    CategoryTable m_table;
    CatalogueLoader m_loader;
    std::string m_constants;
};

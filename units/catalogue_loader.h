// The catalogue as the programs load it at start: the built-in category texts (string resources
// FIRST_CATEGORY_ID on), then the categories of the data file, into a category table, with the
// constants text that puts every catalogue constant ahead of a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "units/category_table.h"
#include "units/data_file.h"

// What the last load made of the data file, for those who ask which file was loaded.
struct CatalogueReport {
    DataFileStatus m_dataFileStatus = DataFileStatus::None;
    std::string m_dataFileProblem;      // why an existing file was not read, or where reading stopped
    int32_t m_dataFileCategories = 0;   // categories it added
    int32_t m_leftOut = 0;              // its category texts after the table was full
    bool m_outOfMemory = false;         // the load ran out of memory and fell back
};

// What a person is told when the table's limit left categories of the data file out: "the limit
// of 1024 categories, the built-in ones included, left out N more categories"; empty when it did
// not.
std::string CategoryLimitNote(const CatalogueReport& report);

class CatalogueLoader {
public:
    // Where the built-in texts come from: a string resource by number, empty when there is none.
    using StringSource = std::function<std::string(int)>;

    // The constants' values are evaluated with engine. strings defaults to the resources.
    explicit CatalogueLoader(Engine& engine, StringSource strings = {});
    ~CatalogueLoader();
    CatalogueLoader(const CatalogueLoader&) = delete;
    CatalogueLoader& operator=(const CatalogueLoader&) = delete;

    // Called with the loaded table, so that whoever shows it does so while running out of memory
    // still falls back: a failure in it counts as one of the load.
    using Shown = std::function<void(const CategoryTable&)>;

    // Fills table and appends one line "identifier=value\r\n" per constant to constants; row 0 is
    // current. Running out of memory part-way leaves the built-in catalogue alone, as if there
    // were no data file, and not even that fitting an empty table.
    void Load(CategoryTable& table, std::string& constants, const Shown& shown = {});

    // True when the category text of this number was found and parsed into category. Built-in
    // texts first, then the data file.
    bool LoadCategory(int number, std::string& name, std::unique_ptr<Category>& category, std::string& constants);
    // The next category text of the data file, valid until the next call; empty when there is
    // none (no file, an unreadable one, its end, or a text over the size limit).
    std::string_view ReadDataFileCategory();

    // The data file to read; empty for none. The programs set the one they found; the bare name
    // is the current directory's.
    std::string m_dataFilePath = "Scalvane.Dat";
    // Only the constants are wanted (the command line's eval): unit categories are checked, so
    // that the catalogue ends where it always does, but not kept in the table.
    bool m_constantsOnly = false;
    // The shipped catalogue, whose names are shown in the desktop's language like the built-in
    // ones (a user's own file's names are shown as written); empty: this program's, beside it.
    std::string m_shippedDataFile;

    const CatalogueReport& Report() const { return m_report; }
    // Whether the data file's bytes are still held (only while a load reads them).
    bool HoldsDataFile() const { return m_dataFileText != nullptr; }

private:
    void LoadCategories(CategoryTable& table, std::string& constants, const Shown& shown);
    void CloseDataFile();

    Engine& m_engine;
    StringSource m_strings;
    CatalogueReport m_report;
    // The data file's bytes while they are being read.
    std::unique_ptr<DataFileText> m_dataFileText;
    bool m_dataFileOpened = false;
    bool m_dataFileShipped = false;  // the data file read is the shipped catalogue
};

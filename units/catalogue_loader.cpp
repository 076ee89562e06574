// Loading the catalogue: the built-in texts, then the data file's, until the first number without
// a valid category.
#include "units/catalogue_loader.h"

#include <new>

#include "resources/catalogue/built_in_catalogue.h"
#include "resources/translation/translate.h"
#include "units/catalogue.h"
#include "units/data_file_search.h"

namespace {

constexpr int kBuiltInCategoryCount = 10;  // string resources FIRST_CATEGORY_ID to FIRST_CATEGORY_ID + 9

}  // namespace

std::string CategoryLimitNote(const CatalogueReport& report) {
    if (report.m_leftOut <= 0) return {};
    const auto count = static_cast<unsigned long>(report.m_leftOut);
    return FillText(TrN("the limit of %s categories, the built-in ones included, left out %s more category",
                        "the limit of %s categories, the built-in ones included, left out %s more categories", count),
                    {std::to_string(MAX_CATEGORIES), std::to_string(count)});
}

CatalogueLoader::CatalogueLoader(Engine& engine, StringSource strings)
    : m_engine(engine), m_strings(strings ? std::move(strings) : StringSource(&BuiltInCategoryText)) {}

CatalogueLoader::~CatalogueLoader() = default;

void CatalogueLoader::Load(CategoryTable& table, std::string& constants, const Shown& shown) {
    const std::string::size_type constantsBefore = constants.size();
    m_report.m_outOfMemory = false;
    try {
        LoadCategories(table, constants, shown);
        return;
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the data file was the part that grew: start again without it.
    }
    CloseDataFile();
    table.ReleaseAll();
    std::string dataFile;
    dataFile.swap(m_dataFilePath);
    try {
        constants.resize(constantsBefore);
        m_dataFileOpened = false;
        LoadCategories(table, constants, shown);
    } catch (const std::bad_alloc&) {
        // Not even the built-in texts fit: an empty table beats an abort.
        CloseDataFile();
        table.ReleaseAll();
        if (shown) shown(table);
    }
    m_dataFilePath.swap(dataFile);
    m_report = {};
    m_report.m_outOfMemory = true;
}

void CatalogueLoader::LoadCategories(CategoryTable& table, std::string& constants, const Shown& shown) {
    table.ReleaseAll();
    m_report = {};
    m_dataFileOpened = false;   // each load looks at the file afresh
    m_dataFileShipped = false;
    int loaded = 0;
    for (int number = FIRST_CATEGORY_ID; loaded < MAX_CATEGORIES; ++number, ++loaded) {
        std::string name;
        std::unique_ptr<Category> category;
        if (!LoadCategory(number, name, category, constants)) {
            // The reader still open means a text came and was rejected, rather than the end.
            if (m_dataFileText != nullptr)
                m_report.m_dataFileProblem =
                    FillText(Tr("its category %s, which breaks the catalogue format"),
                             {std::to_string(m_report.m_dataFileCategories + 1)});
            break;
        }
        if (category != nullptr) {
            category->m_translated = number < FIRST_CATEGORY_ID + kBuiltInCategoryCount || m_dataFileShipped;
            table.Append(std::move(name), std::move(category));
        }
        if (number >= FIRST_CATEGORY_ID + kBuiltInCategoryCount) ++m_report.m_dataFileCategories;
    }
    // A full table leaves the rest of the file out: counted, not parsed, as loading would not
    // have gone past the first of them that breaks the format either.
    if (loaded == MAX_CATEGORIES && m_dataFileText != nullptr)
        for (std::string_view text; m_dataFileText->NextCategory(text);) ++m_report.m_leftOut;
    // A full table or a rejected text may stop reading part-way; nothing reads the file later.
    CloseDataFile();
    table.SetCurrentIndex(0);
    if (shown) shown(table);
}

bool CatalogueLoader::LoadCategory(int number, std::string& name, std::unique_ptr<Category>& category,
                                    std::string& constants) {
    category.reset();
    std::string builtIn;
    std::string_view text;
    if (number >= FIRST_CATEGORY_ID && number < FIRST_CATEGORY_ID + kBuiltInCategoryCount) {
        builtIn = m_strings(number);
        text = builtIn;
    }
    if (text.empty()) text = ReadDataFileCategory();
    if (text.empty()) return false;

    std::string_view body;
    int32_t kind = ConstantList;
    if (!SplitCategoryText(text, kind, name, body)) return false;
    if (kind == ConstantList) return ParseConstantCategory(m_engine, body, category, constants);
    if (m_constantsOnly) return IsUnitCategoryBody(body);   // checked, but not kept
    return ParseUnitCategory(body, category, kind);
}

void CatalogueLoader::CloseDataFile() { m_dataFileText.reset(); }

// The file is read whole when first needed, then split by the look-ahead rules (data_file.h).
std::string_view CatalogueLoader::ReadDataFileCategory() {
    if (!m_dataFileOpened) {
        m_dataFileOpened = true;
        if (m_dataFilePath.empty()) return {};
        DataFileBytes bytes;
        m_report.m_dataFileStatus = ReadDataFileBytes(m_dataFilePath, bytes, m_report.m_dataFileProblem);
        if (m_report.m_dataFileStatus != DataFileStatus::Read && m_report.m_dataFileStatus != DataFileStatus::Cut)
            return {};
        m_dataFileText = std::make_unique<DataFileText>(std::move(bytes));
        m_dataFileShipped = SameFile(m_dataFilePath, m_shippedDataFile.empty()
                                                        ? ShippedDataFile(DataFilePlacesOfThisProcess())
                                                        : m_shippedDataFile);
    }
    if (m_dataFileText == nullptr) return {};
    std::string_view text;
    if (m_dataFileText->NextCategory(text)) return text;
    if (m_dataFileText->StoppedAtLongText())
        m_report.m_dataFileProblem =
            FillText(Tr("a category text longer than %s MiB"), {std::to_string(kMaxCategoryTextBytes >> 20)});
    CloseDataFile();
    return {};
}

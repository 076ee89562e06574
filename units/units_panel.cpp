// Loading the catalogue (built-in texts, then the data file) and the units panel's handlers.
// Handlers switch on the kind kept in the current row and hand the event to its object.
#include "units/units_panel.h"

#include "resources/resources.h"
#include "units/catalogue.h"
#include "units/categories.h"

#include <new>

namespace {

constexpr int kBuiltInCategoryCount = 10;  // string resources 1000-1009

constexpr int IDC_CATEGORY_LIST = 1049;
constexpr int IDC_FROM_UNIT = 1001;
constexpr int IDC_TO_UNIT = 1002;
constexpr int IDC_FROM_VALUE = 1003;
constexpr int IDC_TO_VALUE = 1004;

CConstantCategory* AsConstants(CategoryEntry& row) { return static_cast<CConstantCategory*>(row.category); }
CUnitCategory* AsUnits(CategoryEntry& row) { return static_cast<CUnitCategory*>(row.category); }  // both unit kinds

}  // namespace

CUnitsPanel::CUnitsPanel(CDialogPort& port, CCategoryTable& table)
    : m_port(port),
      m_table(table),
      m_listCategory(&port, IDC_CATEGORY_LIST),
      m_comboFromUnit(&port, IDC_FROM_UNIT),
      m_comboToUnit(&port, IDC_TO_UNIT),
      m_editFromValue(&port, IDC_FROM_VALUE),
      m_editToValue(&port, IDC_TO_VALUE) {}

CUnitsPanel::~CUnitsPanel() { CloseDataFile(); }

// --- catalogue ---

void CUnitsPanel::LoadCatalogue(std::string& constants) {
    const std::string::size_type constantsBefore = constants.size();
    m_bOutOfMemory = false;
    try {
        LoadCategories(constants);
        return;
    } catch (const std::bad_alloc&) {
        // Whatever ran out, the data file was the part that grew: start again without it.
    }
    m_bOutOfMemory = true;
    CloseDataFile();
    m_table.ReleaseAll();
    std::string dataFile;
    dataFile.swap(m_strDataFile);
    try {
        constants.resize(constantsBefore);
        m_bDataFileOpened = false;
        LoadCategories(constants);
    } catch (const std::bad_alloc&) {
        // Not even the built-in texts fit: an empty list beats an abort.
        CloseDataFile();
        m_table.ReleaseAll();
        m_listCategory.ResetContent();
    }
    m_strDataFile.swap(dataFile);
    m_nDataFileStatus = DataFileStatus::None;
    m_nDataFileCategories = 0;
}

void CUnitsPanel::LoadCategories(std::string& constants) {
    m_table.ReleaseAll();
    m_listCategory.ResetContent();
    m_nDataFileStatus = DataFileStatus::None;
    m_strDataFileProblem.clear();
    m_nDataFileCategories = 0;
    m_bDataFileOpened = false;  // each load looks at the file afresh
    // The first number without a valid category ends the catalogue, whatever follows it.
    for (int number = FIRST_CATEGORY_ID; m_table.m_nCategoryCount < MAX_CATEGORIES; ++number) {
        std::string name;
        int32_t kind = ConstantList;
        CCategory* category = nullptr;
        if (!LoadCategory(number, name, kind, category, constants)) {
            // The reader still open means a text came and was rejected, rather than the end.
            if (m_pDataFile != nullptr)
                m_strDataFileProblem = "its category " + std::to_string(m_nDataFileCategories + 1) +
                                       ", which breaks the catalogue format";
            break;
        }
        // Owned by the table before anything else can fail.
        m_table.m_aCategories[m_table.m_nCategoryCount] = {kind, category};
        ++m_table.m_nCategoryCount;
        if (number >= FIRST_CATEGORY_ID + kBuiltInCategoryCount) ++m_nDataFileCategories;
        m_listCategory.AddString(name);  // unsorted: line i is row i
    }
    // A full table or a rejected text may stop reading part-way; nothing reads the file later.
    CloseDataFile();
    m_listCategory.SetCurSel(0);
}

bool CUnitsPanel::LoadCategory(int number, std::string& name, int32_t& kind, CCategory*& category,
                               std::string& constants) {
    category = nullptr;
    std::string builtIn;
    std::string_view text;
    if (number >= FIRST_CATEGORY_ID && number < FIRST_CATEGORY_ID + kBuiltInCategoryCount) {
        builtIn = m_port.LoadString(number);
        text = builtIn;
    }
    if (text.empty()) text = ReadDataFileCategory();
    if (text.empty()) return false;

    std::string_view body;
    if (!SplitCategoryText(text, kind, name, body)) return false;
    if (kind == ConstantList) return ParseConstantCategory(body, category, constants);
    return ParseUnitCategory(body, category, kind);
}

void CUnitsPanel::CloseDataFile() { m_pDataFile.reset(); }

// The file is read whole when first needed, then split by the look-ahead rules (data_file.h).
std::string_view CUnitsPanel::ReadDataFileCategory() {
    if (!m_bDataFileOpened) {
        m_bDataFileOpened = true;
        if (m_strDataFile.empty()) return {};
        DataFileBytes bytes;
        m_nDataFileStatus = ReadDataFileBytes(m_strDataFile, bytes, m_strDataFileProblem);
        if (m_nDataFileStatus != DataFileStatus::Read && m_nDataFileStatus != DataFileStatus::Cut) return {};
        m_pDataFile = std::make_unique<CDataFileText>(std::move(bytes));
    }
    if (m_pDataFile == nullptr) return {};
    std::string_view text;
    if (m_pDataFile->NextCategory(text)) return text;
    if (m_pDataFile->StoppedAtLongText())
        m_strDataFileProblem = "a category text longer than " + std::to_string(kMaxCategoryTextBytes >> 20) + " MiB";
    CloseDataFile();
    return {};
}

// --- handlers ---

CategoryEntry* CUnitsPanel::CurrentRow() {
    int32_t row = m_table.m_nCurCategory;
    if (row < 0 || row >= m_table.m_nCategoryCount) return nullptr;
    CategoryEntry& entry = m_table.m_aCategories[row];
    return entry.category != nullptr ? &entry : nullptr;
}

void CUnitsPanel::OnSelchangeCategory() {
    int line = m_listCategory.GetCurSel();
    if (line < 0 || line >= m_table.m_nCategoryCount) return;
    m_table.m_nCurCategory = line;
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    if (row->kind == ConstantList)
        AsConstants(*row)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
    else
        AsUnits(*row)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
}

// A new from unit keeps the to side's value and recomputes the from side.
void CUnitsPanel::OnSelchangeFromUnit() {
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    int line = m_comboFromUnit.GetCurSel();
    switch (row->kind) {
        case ConstantList:
            row->category->SetSelection(line, 0);  // a new heading starts at its first constant
            AsConstants(*row)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
            break;
        case FactorUnits:
            row->category->SetSelection(line, -1);
            AsUnits(*row)->ConvertByFactor(0, m_editFromValue);
            break;
        case FormulaUnits:
            row->category->SetSelection(line, -1);
            AsUnits(*row)->ConvertByFormula(0, m_editFromValue);
            break;
    }
}

// A new to unit keeps the from side's value and recomputes the to side.
void CUnitsPanel::OnSelchangeToUnit() {
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    int line = m_comboToUnit.GetCurSel();
    row->category->SetSelection(-1, line);
    switch (row->kind) {
        case ConstantList:
            AsConstants(*row)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
            break;
        case FactorUnits:
            AsUnits(*row)->ConvertByFactor(1, m_editToValue);
            break;
        case FormulaUnits:
            AsUnits(*row)->ConvertByFormula(1, m_editToValue);
            break;
    }
}

void CUnitsPanel::OnEditchangeFromUnit() {
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    if (row->kind == ConstantList)
        AsConstants(*row)->RenameItem(0, m_comboFromUnit, m_comboToUnit);
    else
        AsUnits(*row)->RenameUnit(0, m_comboFromUnit, m_comboToUnit);
}

void CUnitsPanel::OnEditchangeToUnit() {
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    if (row->kind == ConstantList)
        AsConstants(*row)->RenameItem(1, m_comboFromUnit, m_comboToUnit);
    else
        AsUnits(*row)->RenameUnit(1, m_comboFromUnit, m_comboToUnit);
}

void CUnitsPanel::OnChangeFromValue() {
    if (m_table.GetCurrentCategory()->TestAndClearChangeGuard(kGuardFromValue)) return;
    std::string text = m_editFromValue.GetFirstLine();
    CategoryEntry* row = CurrentRow();
    if (row == nullptr || row->kind == ConstantList) return;  // 1003 is hidden for constants
    AsUnits(*row)->OnValueEdited(0, m_editFromValue, m_editToValue, text);
}

void CUnitsPanel::OnChangeToValue() {
    if (m_table.GetCurrentCategory()->TestAndClearChangeGuard(kGuardToValue)) return;
    std::string text = m_editToValue.GetFirstLine();
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    if (row->kind == ConstantList)
        AsConstants(*row)->SetValueText(text);
    else
        AsUnits(*row)->OnValueEdited(1, m_editFromValue, m_editToValue, text);
}

void CUnitsPanel::OnDestroy() {
    CloseDataFile();
    m_table.ReleaseAll();
}

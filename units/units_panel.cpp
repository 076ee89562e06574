// Loading the catalogue (built-in texts, then the data file) and the units panel's handlers.
// Handlers switch on the current category's kind and hand the event to its object.
#include "units/units_panel.h"

#include "platform/event_table.h"
#include "resources/resources.h"
#include "units/catalogue.h"
#include "units/constant_category.h"
#include "units/unit_category.h"

#include <new>

namespace {

constexpr int kBuiltInCategoryCount = 10;  // string resources 1000-1009

// The panel's rows of the window's event table, in the order the dialog matches them.
constexpr EventRow<CUnitsPanel> kUnitsEvents[] = {
    OnEvent(Notify::SelChange, IDC_FROM_UNIT, &CUnitsPanel::OnSelchangeFromUnit),
    OnEvent(Notify::SelChange, IDC_TO_UNIT, &CUnitsPanel::OnSelchangeToUnit),
    OnEvent(Notify::EditChange, IDC_TO_UNIT, &CUnitsPanel::OnEditchangeToUnit),
    OnEvent(Notify::TextChanged, IDC_TO_VALUE, &CUnitsPanel::OnChangeToValue),
    OnEvent(Notify::EditChange, IDC_FROM_UNIT, &CUnitsPanel::OnEditchangeFromUnit),
    OnEvent(Notify::TextChanged, IDC_FROM_VALUE, &CUnitsPanel::OnChangeFromValue),
    OnEvent(Notify::SelChange, IDC_CATEGORY_LIST, &CUnitsPanel::OnSelchangeCategory),
};

CConstantCategory* AsConstants(CCategory* category) { return static_cast<CConstantCategory*>(category); }
CUnitCategory* AsUnits(CCategory* category) { return static_cast<CUnitCategory*>(category); }  // both unit kinds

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

void CUnitsPanel::OnInitDialog(std::string& constants) {
    LoadCatalogue(constants);
    OnSelchangeCategory();  // selecting line 0 by program sent no notification
}

bool CUnitsPanel::OnNotify(int control, Notify code) {
    return RouteEvent<CUnitsPanel>(*this, kUnitsEvents, control, code);
}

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
        std::unique_ptr<CCategory> category;
        if (!LoadCategory(number, name, category, constants)) {
            // The reader still open means a text came and was rejected, rather than the end.
            if (m_pDataFile != nullptr)
                m_strDataFileProblem = "its category " + std::to_string(m_nDataFileCategories + 1) +
                                       ", which breaks the catalogue format";
            break;
        }
        // Owned by the table before anything else can fail.
        m_table.Append(std::move(category));
        if (number >= FIRST_CATEGORY_ID + kBuiltInCategoryCount) ++m_nDataFileCategories;
        m_listCategory.AddString(name);  // unsorted: line i is row i
    }
    // A full table or a rejected text may stop reading part-way; nothing reads the file later.
    CloseDataFile();
    m_listCategory.SetCurSel(0);
}

bool CUnitsPanel::LoadCategory(int number, std::string& name, std::unique_ptr<CCategory>& category,
                               std::string& constants) {
    category.reset();
    std::string builtIn;
    std::string_view text;
    if (number >= FIRST_CATEGORY_ID && number < FIRST_CATEGORY_ID + kBuiltInCategoryCount) {
        builtIn = m_port.LoadString(number);
        text = builtIn;
    }
    if (text.empty()) text = ReadDataFileCategory();
    if (text.empty()) return false;

    std::string_view body;
    int32_t kind = ConstantList;
    if (!SplitCategoryText(text, kind, name, body)) return false;
    if (kind == ConstantList) return ParseConstantCategory(m_table.GetEngine(), body, category, constants);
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

void CUnitsPanel::OnSelchangeCategory() {
    int line = m_listCategory.GetCurSel();
    if (line < 0 || line >= m_table.m_nCategoryCount) return;
    m_table.m_nCurCategory = line;
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList)
        AsConstants(category)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
    else
        AsUnits(category)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
}

// A new unit keeps the other side's value and recomputes this side; a new heading starts at
// its first constant.
void CUnitsPanel::OnSelchangeUnit(Side side) {
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    int line = UnitCombo(side).GetCurSel();
    if (side == Side::From)
        category->SetSelection(line, category->m_nKind == ConstantList ? 0 : -1);
    else
        category->SetSelection(-1, line);
    switch (category->m_nKind) {
        case ConstantList:
            AsConstants(category)->FillControls(m_comboFromUnit, m_editFromValue, m_comboToUnit, m_editToValue);
            break;
        case FactorUnits:
            AsUnits(category)->ConvertByFactor(m_table.GetEngine(), side, ValueEdit(side));
            break;
        case FormulaUnits:
            AsUnits(category)->ConvertByFormula(m_table.GetEngine(), side, ValueEdit(side));
            break;
    }
}

void CUnitsPanel::OnEditchangeUnit(Side side) {
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList)
        AsConstants(category)->RenameItem(side, m_comboFromUnit, m_comboToUnit);
    else
        AsUnits(category)->RenameUnit(side, m_comboFromUnit, m_comboToUnit);
}

void CUnitsPanel::OnChangeValue(Side side) {
    if (m_table.GetCurrentCategory()->TestAndClearChangeGuard(ValueGuard(side))) return;
    std::string text = ValueEdit(side).GetFirstLine();
    CCategory* category = m_table.CurrentRow();
    if (category == nullptr) return;
    if (category->m_nKind == ConstantList) {
        if (side == Side::To) AsConstants(category)->SetValueText(text);
        return;  // 1003 is hidden for constants
    }
    AsUnits(category)->OnValueEdited(m_table.GetEngine(), side, m_editFromValue, m_editToValue, text);
}

void CUnitsPanel::OnDestroy() {
    CloseDataFile();
    m_table.ReleaseAll();
}

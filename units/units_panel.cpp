// Loading the catalogue (built-in texts, then the data file) and the units panel's handlers.
// Handlers switch on the kind kept in the current row and hand the event to its object.
#include "units/units_panel.h"

#include "platform/event_table.h"
#include "resources/resources.h"
#include "units/catalogue.h"
#include "units/categories.h"

namespace {

constexpr int kBuiltInCategoryCount = 10;  // string resources 1000-1009

constexpr int IDC_CATEGORY_LIST = 1049;
constexpr int IDC_FROM_UNIT = 1001;
constexpr int IDC_TO_UNIT = 1002;
constexpr int IDC_FROM_VALUE = 1003;
constexpr int IDC_TO_VALUE = 1004;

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

void CUnitsPanel::OnInitDialog(std::string& constants) {
    LoadCatalogue(constants);
    OnSelchangeCategory();  // selecting line 0 by program sent no notification
}

bool CUnitsPanel::OnNotify(int control, Notify code) {
    return RouteEvent<CUnitsPanel>(*this, kUnitsEvents, control, code);
}

// --- catalogue ---

void CUnitsPanel::LoadCatalogue(std::string& constants) {
    m_table.ReleaseAll();
    m_listCategory.ResetContent();
    // The first number without a valid category ends the catalogue, whatever follows it.
    for (int number = FIRST_CATEGORY_ID; m_table.m_nCategoryCount < MAX_CATEGORIES; ++number) {
        std::string name;
        int32_t kind = ConstantList;
        CCategory* category = nullptr;
        if (!LoadCategory(number, name, kind, category, constants)) break;
        m_listCategory.AddString(name);  // unsorted: line i is row i
        m_table.m_aCategories[m_table.m_nCategoryCount] = {kind, category};
        ++m_table.m_nCategoryCount;
    }
    // A full table or a rejected text may stop reading part-way; nothing reads the file later.
    CloseDataFile();
    m_listCategory.SetCurSel(0);
}

bool CUnitsPanel::LoadCategory(int number, std::string& name, int32_t& kind, CCategory*& category,
                               std::string& constants) {
    category = nullptr;
    std::string text;
    if (number >= FIRST_CATEGORY_ID && number < FIRST_CATEGORY_ID + kBuiltInCategoryCount)
        text = m_port.LoadString(number);
    if (text.empty()) text = ReadDataFileCategory();
    if (text.empty()) return false;

    std::string body;
    if (!SplitCategoryText(text, kind, name, body)) return false;
    if (kind == ConstantList) return ParseConstantCategory(m_table.GetEngine(), body, category, constants);
    return ParseUnitCategory(body, category, kind);
}

void CUnitsPanel::CloseDataFile() {
    if (m_pDataFile != nullptr) std::fclose(m_pDataFile);
    m_pDataFile = nullptr;
}

// The file is read as text: "\r\n" is one line end, as "\n" is.
int CUnitsPanel::ReadDataFileChar() {
    int c = std::getc(m_pDataFile);
    if (c == '\r') {
        int next = std::getc(m_pDataFile);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, m_pDataFile);
    }
    return c;
}

int CUnitsPanel::ReadLookAhead() {
    int c = ReadDataFileChar();
    if (c == EOF) return 0;
    m_cLookAhead1 = static_cast<char>(c);
    c = ReadDataFileChar();
    if (c == EOF) return 1;
    m_cLookAhead2 = static_cast<char>(c);
    return 2;
}

// The reader looks two characters ahead: a line that starts with "1;", "2;" or "3;" begins a
// new text, any other line continues the current one. The look-ahead takes the next two
// characters whatever they are, so a line shorter than two characters swallows the following
// line, line end included. Lines are read whole, however long.
std::string CUnitsPanel::ReadDataFileCategory() {
    if (!m_bDataFileOpened) {
        m_bDataFileOpened = true;
        m_pDataFile = std::fopen(m_strDataFile.c_str(), "rb");
        if (m_pDataFile == nullptr) return {};
        if (ReadLookAhead() < 2) {
            CloseDataFile();
            return {};
        }
    }
    if (m_pDataFile == nullptr) return {};

    std::string text{m_cLookAhead1, m_cLookAhead2};
    for (;;) {
        int c = ReadDataFileChar();
        if (c == EOF) {
            CloseDataFile();
            return text;
        }
        for (; c != EOF && c != '\n'; c = ReadDataFileChar()) text += static_cast<char>(c);

        int read = ReadLookAhead();
        if (read < 2) {
            // A last line of one character without a line end still belongs to this text.
            if (read == 1 && m_cLookAhead1 != '\n') text += m_cLookAhead1;
            CloseDataFile();
            return text;
        }
        if (IsCategoryStart(m_cLookAhead1, m_cLookAhead2)) return text;
        text += m_cLookAhead1;
        text += m_cLookAhead2;
    }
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
            AsUnits(*row)->ConvertByFactor(m_table.GetEngine(), 0, m_editFromValue);
            break;
        case FormulaUnits:
            row->category->SetSelection(line, -1);
            AsUnits(*row)->ConvertByFormula(m_table.GetEngine(), 0, m_editFromValue);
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
            AsUnits(*row)->ConvertByFactor(m_table.GetEngine(), 1, m_editToValue);
            break;
        case FormulaUnits:
            AsUnits(*row)->ConvertByFormula(m_table.GetEngine(), 1, m_editToValue);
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
    AsUnits(*row)->OnValueEdited(m_table.GetEngine(), 0, m_editFromValue, m_editToValue, text);
}

void CUnitsPanel::OnChangeToValue() {
    if (m_table.GetCurrentCategory()->TestAndClearChangeGuard(kGuardToValue)) return;
    std::string text = m_editToValue.GetFirstLine();
    CategoryEntry* row = CurrentRow();
    if (row == nullptr) return;
    if (row->kind == ConstantList)
        AsConstants(*row)->SetValueText(text);
    else
        AsUnits(*row)->OnValueEdited(m_table.GetEngine(), 1, m_editFromValue, m_editToValue, text);
}

void CUnitsPanel::OnDestroy() {
    CloseDataFile();
    m_table.ReleaseAll();
}

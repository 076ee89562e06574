// The find box: a small frame over the units panel with a text field and the list of every unit
// and constant whose name holds the text (units/unit_search.h), each with its category. Arrow
// keys move in the list, Enter picks through the units panel as the user's own picks would, and
// Escape closes the box and nothing else.
#pragma once

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCategoryTable;
class CQtHost;
class CUnitsPanel;
class QLineEdit;
class QListWidget;
class UnitNames;

class CUnitFindBox : public QFrame {
public:
    // A child of the host's window, over its units panel; hidden until Open.
    CUnitFindBox(CQtHost& host, const CCategoryTable& table, CUnitsPanel& units);
    ~CUnitFindBox() override;

    // Shows the box over the units panel with its text selected and the focus in it; the focus
    // goes back where it was when the box closes without a pick.
    void Open();

    QLineEdit* TextField() const { return m_pText; }  // IDC_FIND_TEXT
    QListWidget* List() const { return m_pList; }     // IDC_FIND_LIST

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One line of the list: what picking it picks (see CUnitsPanel::Pick).
    struct Line {
        Line(int32_t inCategory = 0, int32_t inFrom = -1, int32_t inTo = -1)
            : category(inCategory), from(inFrom), to(inTo) {}
        int32_t category = 0;
        int32_t from = -1;
        int32_t to = -1;
        // The answer to a request that begins with a value: Enter copies `answer`, or, when one
        // category holds both sides, picks them there and enters `value` on the from side.
        bool request = false;
        std::string answer;
        std::string value;
    };

    // The list for the text as it stands: the categories holding both sides of 'A to B' (or
    // 'A in B') first, then every name that holds the text; the first line current.
    void Refresh();
    void PickCurrent();
    void Close(bool restoreFocus);
    void PlaceOverUnitsPanel();
    void AddLine(const QString& text, Line line);
    // The answer line of a text that begins with a value ("9.81 kg*m/s^2 = 2.20538 lbf").
    void AddAnswer(const std::string& text);

    CQtHost& m_host;
    const CCategoryTable& m_table;
    CUnitsPanel& m_units;
    QLineEdit* m_pText = nullptr;
    QListWidget* m_pList = nullptr;
    std::vector<Line> m_aLines;  // per list line
    // The names units answer to, read at the first request and kept (they follow renames).
    std::unique_ptr<UnitNames> m_names;
    QPointer<QWidget> m_pReturnFocus;
};

// The find box: a small frame over the units panel with a text field and the list of every unit
// and constant that a name of it matches (units/unit_names.h), each with its category, and for
// 'A to B' the unit pairs of one category that the two sides match. Arrow keys move in the list,
// Enter picks through the units panel as the user's own picks would (a leading value, as in
// '5 miles to km', is then typed as the from value), and Escape closes the box and nothing else.
#pragma once

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CategoryTable;
class FindListModel;
class FindRowPainter;
class QtHost;
class UnitsPanel;
class QLineEdit;
class QListView;
class QTimer;
class UnitExpressionReader;
class UnitNames;
struct FoundItem;

class UnitFindBox : public QFrame {
public:
    // A child of the host's window, over its units panel; hidden until Open. The names of the
    // table's units are gathered (and folded) here, once.
    UnitFindBox(QtHost& host, const CategoryTable& table, UnitsPanel& units);
    ~UnitFindBox() override;

    // Shows the box over the units panel with its text selected and the focus in it; the focus
    // goes back where it was when the box closes without a pick.
    void Open();

    QLineEdit* TextField() const { return m_textField; }  // IDC_FIND_TEXT
    QListView* List() const { return m_list; }            // IDC_FIND_LIST
    // The list's rows as shown (whole texts), for those who read it without a screen.
    int RowCount() const;
    QString RowText(int row) const;
    int CurrentRow() const;

    // The list for a text, as typing it would give: for measuring and testing.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PickCurrent();
    void Close(bool restoreFocus);
    UnitExpressionReader& Reader();
    QRect UnitsPanelArea() const;  // the controls of the units panel together
    void PlaceOverUnitsPanel();
    void FitToRows(bool narrow);
    // The answer row of a text that begins with a value; false when the request has no answer.
    // A pick of both sides sets category, from and to (from stays -1 otherwise).
    bool AnswerRequest(const std::string& typed, int32_t& category, int32_t& from, int32_t& to, QString& text);

    QtHost& m_host;
    const CategoryTable& m_table;
    UnitsPanel& m_units;
    std::unique_ptr<UnitNames> m_unitNames;
    // For requests: made at the first Open and after units were renamed; making it is the dearest
    // part of a request in a large catalogue.
    std::unique_ptr<UnitExpressionReader> m_reader;
    QLineEdit* m_textField = nullptr;
    QListView* m_list = nullptr;
    FindListModel* m_model = nullptr;
    QTimer* m_narrowLater = nullptr;  // narrows the box when the typing pauses
    FindRowPainter* m_rowPainter = nullptr;  // shapes each row's text once, for its width too
    std::vector<FoundItem> m_found;  // a search's first items, its room used again at every key
    std::string m_value;  // the leading value of the text, typed as the from value after a pick
    std::string m_answer;  // the number of the answer row, copied by Enter
    QPointer<QWidget> m_returnFocus;
};

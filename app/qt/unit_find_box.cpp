// The find box's lines, keys and picks; see unit_find_box.h.
#include "app/qt/unit_find_box.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/find_row_painter.h"
#include "app/qt/panel_cache_style.h"
#include "app/qt/qt_host.h"
#include "app/units_panel.h"
#include "engine/engine.h"
#include "engine/number_format.h"
#include "resources/controls/control_ids.h"
#include "resources/translation/translate.h"
#include "units/constant_category.h"
#include "units/converter.h"
#include "units/unit_category.h"
#include "units/unit_expression.h"
#include "units/unit_names.h"
#include "units/unit_request.h"

namespace {

// The controls the box covers: the whole units panel.
constexpr int kUnitsPanel[] = {IDC_CATEGORY_LIST, IDC_FROM_UNIT, IDC_FROM_VALUE, IDC_TO_UNIT, IDC_TO_VALUE};

// Pairs listed for 'A to B' at most: the best matches come first, and a longer text narrows them.
constexpr size_t kMostPairRows = 200;
// Rows shown at most; the rest are told in one more row ("and 13,328 more"). The model holds
// the rows shown and the count of all: a list of thousands helps no one and costs its layout at
// every key.
constexpr int kMostRowsShown = 1000;
// How long the typing pauses before the box narrows to shorter rows.
constexpr int kNarrowAfterMs = 300;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The list's rows as indices into the catalogue and its names; each text is made when it is shown.
class FindListModel : public QAbstractListModel {
public:
    struct Row {
        // Answer: a request's answer; it picks `category`, `first` and `second` when first >= 0.
        enum Kind : uint8_t { Pair, Item, Message, Answer } kind = Item;
        int32_t category = 0;
        int32_t first = 0;   // Pair: from position; Item: item of the names
        int32_t second = 0;  // Pair: to position
    };

    FindListModel(QObject* parent, const CategoryTable& table, const UnitNames& names)
        : QAbstractListModel(parent), m_table(table), m_names(names) {}

    // The rows for the next Reset, empty: the room of the rows before last, used again.
    std::vector<Row>& Fresh() {
        m_fresh.clear();
        return m_fresh;
    }
    // Shows the rows of Fresh (the first of all the rows, and at least those shown).
    void Reset(size_t all, QString message, QString answer = {}) {
        beginResetModel();
        m_rows.swap(m_fresh);
        m_all = std::max(all, m_rows.size());
        m_message = std::move(message);
        m_answer = std::move(answer);
        m_texts.clear();
        endResetModel();
    }
    const Row* RowAt(int row) const {
        if (row == kMostRowsShown && m_all > static_cast<size_t>(kMostRowsShown)) return &m_more;
        return row >= 0 && row < kMostRowsShown && static_cast<size_t>(row) < m_rows.size()
                   ? &m_rows[static_cast<size_t>(row)] : nullptr;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        if (parent.isValid()) return 0;
        const auto all = static_cast<int>(std::min<size_t>(m_all, INT32_MAX));
        return all > kMostRowsShown ? kMostRowsShown + 1 : all;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const Row* row = RowAt(index.row());
        if (row == nullptr) return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) return TextAt(index.row());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const Row* row = RowAt(index.row());
        if (row == nullptr || row->kind == Row::Message) return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // The text of the row at index, made once after each Reset: painting, sizing and fitting the
    // width each ask for it.
    const QString& TextAt(int index) const {
        static const QString none;
        const Row* row = RowAt(index);
        if (row == nullptr) return none;
        const auto at = static_cast<size_t>(index);
        if (at >= m_texts.size()) m_texts.resize(at + 1);
        if (!m_texts[at]) m_texts[at] = Text(*row);
        return *m_texts[at];
    }

    QString Text(const Row& row) const {
        switch (row.kind) {
            case Row::Answer: return m_answer;
            case Row::Message:
                if (&row == &m_more)
                    // TRANSLATORS: the find box's last row when it shows only the first matches.
                    return QString::fromUtf8(FillText(Tr("and %s more: type more of the name"),
                                                      {std::to_string(m_all - kMostRowsShown)})
                                                 .c_str());
                return m_message;
            case Row::Pair: {
                const Category& units = *m_table.Row(row.category);
                // TRANSLATORS: a conversion the find box offers: from unit, to unit, category. The
                // search reads "to" and "in" between two unit names, so a line stays a search text
                // with either.
                return QString::fromUtf8(FillText(Tr("%s to %s \u2014 %s"),
                                                  {units.ShownItem(static_cast<size_t>(row.first)),
                                                   units.ShownItem(static_cast<size_t>(row.second)),
                                                   m_table.ShownName(row.category)})
                                             .c_str());
            }
            case Row::Item: {
                const NamedItem& item = m_names.Items()[static_cast<size_t>(row.first)];
                QString where = Utf8(m_table.ShownName(item.category));
                if (item.IsConstant()) {
                    const auto& constants = static_cast<const ConstantCategory&>(*m_table.Row(item.category));
                    if (static_cast<size_t>(item.heading) < constants.m_headings.size())
                        where += QStringLiteral(", ") + Utf8(constants.ShownHeading(static_cast<size_t>(item.heading)));
                }
                return Utf8(ShownItemName(m_table, item)) + QStringLiteral(" \u2014 ") + where;
            }
        }
        return {};
    }

private:
    const CategoryTable& m_table;
    const UnitNames& m_names;
    std::vector<Row> m_rows;
    std::vector<Row> m_fresh;
    size_t m_all = 0;  // rows in all, shown or not
    QString m_message;
    QString m_answer;
    Row m_more{Row::Message, 0, 0, 0};
    mutable std::vector<std::optional<QString>> m_texts;  // per row shown so far, its text
};

namespace {

using Row = FindListModel::Row;

// Whether two pairs of the same names in two categories convert alike, so that one row says all.
bool Twins(const CategoryTable& table, const Row& a, const Row& b) {
    const auto& x = *static_cast<const UnitCategory*>(table.Row(a.category));
    const auto& y = *static_cast<const UnitCategory*>(table.Row(b.category));
    if (x.m_items[static_cast<size_t>(a.first)] != y.m_items[static_cast<size_t>(b.first)] ||
        x.m_items[static_cast<size_t>(a.second)] != y.m_items[static_cast<size_t>(b.second)])
        return false;
    Engine& engine = const_cast<CategoryTable&>(table).GetEngine();
    for (const char* value : {"1", "100"}) {
        const Conversion p = ConvertValue(engine, x, a.first, a.second, value, Occasion::UnitPicked);
        const Conversion q = ConvertValue(engine, y, b.first, b.second, value, Occasion::UnitPicked);
        if (!p.hasValue || !q.hasValue || !SameValue(p.value, q.value)) return false;
    }
    return true;
}

// The unit pairs of one category whose sides the two texts find, best matches first (the sum of
// the two sides' groups), then in catalogue order; agreeing twins once.
std::vector<Row> PairRows(const CategoryTable& table, const UnitNames& names, const RequestReading& reading) {
    const std::vector<FoundItem> from = names.Find(reading.from);
    if (from.empty()) return {};
    const std::vector<FoundItem> to = names.Find(reading.to);
    // Per side and group, the units found: a run of Find's list, in catalogue order.
    struct Unit {
        int32_t category;
        int32_t position;
    };
    std::vector<Unit> units[2][3];
    for (int s = 0; s < 2; ++s)
        for (const FoundItem& found : s == 0 ? from : to) {
            const NamedItem& item = names.Items()[static_cast<size_t>(found.item)];
            if (!item.IsConstant()) units[s][found.group].push_back({item.category, item.position});
        }
    std::vector<Row> rows;
    auto none = [](const std::vector<Unit>(&side)[3]) { return side[0].empty() && side[1].empty() && side[2].empty(); };
    if (none(units[0]) || none(units[1])) return rows;
    for (int rank = 0; rank <= 4 && rows.size() < kMostPairRows; ++rank) {
        // Where each run stands; categories are taken in order, so each only moves on.
        size_t at[2][3] = {};
        for (int32_t c = 0; c < table.Count() && rows.size() < kMostPairRows; ++c)
            for (int g = std::max(0, rank - 2); g <= std::min(2, rank) && rows.size() < kMostPairRows; ++g) {
                const std::vector<Unit>& a = units[0][g];
                const std::vector<Unit>& b = units[1][rank - g];
                size_t& i = at[0][g];
                size_t& j = at[1][rank - g];
                while (i < a.size() && a[i].category < c) ++i;
                while (j < b.size() && b[j].category < c) ++j;
                for (size_t x = i; x < a.size() && a[x].category == c; ++x)
                    for (size_t y = j; y < b.size() && b[y].category == c; ++y) {
                        const Row row{Row::Pair, c, a[x].position, b[y].position};
                        if (std::none_of(rows.begin(), rows.end(), [&](const Row& kept) { return Twins(table, kept, row); }))
                            rows.push_back(row);
                        if (rows.size() >= kMostPairRows) break;
                    }
            }
    }
    return rows;
}

}  // namespace

UnitFindBox::UnitFindBox(QtHost& host, const CategoryTable& table, UnitsPanel& units)
    : QFrame(&host), m_host(host), m_table(table), m_units(units),
      m_unitNames(std::make_unique<UnitNames>(LoadUnitNames(table, units.Loader().m_dataFilePath))) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QString::fromUtf8(Tr("Find a unit")));
    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QString::number(IDC_FIND_TEXT));
    // Its panel drawn once and copied at every key; a child of the box made after the field, so
    // that it outlives it.
    auto* fieldStyle = new PanelCacheStyle();
    fieldStyle->setParent(this);
    m_textField->setStyle(fieldStyle);
    m_textField->setAccessibleName(QString::fromUtf8(Tr("Find a unit by name")));
    // TRANSLATORS: the search reads "to" and "in" between two unit names, in every language.
    m_textField->setPlaceholderText(QString::fromUtf8(Tr("Unit or constant, or 'mile to km'")));
    m_list = new QListView(this);
    m_list->setObjectName(QString::number(IDC_FIND_LIST));
    m_list->setAccessibleName(QString::fromUtf8(Tr("Units found")));
    m_list->setUniformItemSizes(true);
    m_list->setTextElideMode(Qt::ElideMiddle);   // the whole text in the tooltip and accessible name
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_model = new FindListModel(this, table, *m_unitNames);
    m_list->setModel(m_model);
    m_rowPainter = new FindRowPainter(m_list);
    m_list->setItemDelegate(m_rowPainter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(m_textField);
    layout->addWidget(m_list);
    m_textField->installEventFilter(this);
    m_list->installEventFilter(this);
    connect(m_textField, &QLineEdit::textChanged, this, [this] { Refresh(); });
    m_narrowLater = new QTimer(this);
    m_narrowLater->setSingleShot(true);
    m_narrowLater->setInterval(kNarrowAfterMs);
    connect(m_narrowLater, &QTimer::timeout, this, [this] {
        if (isVisible()) FitToRows(true);
    });
    connect(m_list, &QListView::activated, this, [this] { PickCurrent(); });
    // A click elsewhere in the window leaves the box: it closes, and the focus stays where it went.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (isVisible() && now != nullptr && now->window() == window() && !isAncestorOf(now)) Close(false);
    });
    // In the keyboard order where the box stands: ahead of the category list.
    if (QWidget* category = m_host.Control(IDC_CATEGORY_LIST)) {
        QWidget* before = category->previousInFocusChain();
        if (before != nullptr && before != category) QWidget::setTabOrder(before, m_textField);
        QWidget::setTabOrder(m_textField, m_list);
        QWidget::setTabOrder(m_list, category);
    }
    hide();
}

UnitFindBox::~UnitFindBox() = default;

int UnitFindBox::RowCount() const { return m_model->rowCount(); }

QString UnitFindBox::RowText(int row) const {
    const Row* at = m_model->RowAt(row);
    return at == nullptr ? QString() : m_model->TextAt(row);
}

int UnitFindBox::CurrentRow() const { return m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1; }

void UnitFindBox::Open() {
    if (!isVisible()) {
        QWidget* focus = QApplication::focusWidget();
        m_returnFocus = focus != nullptr && !isAncestorOf(focus) ? focus : nullptr;
    }
    PlaceOverUnitsPanel();
    m_narrowLater->stop();
    // Units typed over in the panel since the box was last open make a new reader for requests;
    // otherwise the reader is kept, but what it derived with the engine's values is not.
    if (m_unitNames->FollowRenames()) m_reader.reset();
    if (m_reader != nullptr) m_reader->ForgetDimensions();
    Reader();
    Refresh();
    show();
    raise();
    m_textField->setFocus(Qt::ShortcutFocusReason);
    m_textField->selectAll();
}

UnitExpressionReader& UnitFindBox::Reader() {
    if (m_reader == nullptr) {
        m_reader = std::make_unique<UnitExpressionReader>(m_table, m_table.GetEngine());
        m_reader->AddNames(*m_unitNames);
    }
    return *m_reader;
}

QRect UnitFindBox::UnitsPanelArea() const {
    QRect area;
    for (int id : kUnitsPanel)
        if (QWidget* control = m_host.Control(id)) area = area.united(control->geometry());
    return area;
}

void UnitFindBox::PlaceOverUnitsPanel() { setGeometry(UnitsPanelArea()); }

// As wide as the longest of the rows in view, within the window: a row wider still shows its
// middle elided, and its whole text in the tooltip. The box grows at once; it narrows when the
// typing pauses (kNarrowAfterMs), since the window behind it is then painted again, which would
// cost a key more than its search and its rows together.
void UnitFindBox::FitToRows(bool narrow) {
    const QRect area = UnitsPanelArea();
    const QFontMetrics metrics(m_list->font());
    const int rows = m_model->rowCount();
    const int rowHeight = rows > 0 ? std::max(1, m_list->sizeHintForRow(0)) : 1;
    const int shown = std::min(rows, m_list->viewport()->height() / rowHeight + 1);
    int widest = 0;
    for (int row = 0; row < shown; ++row)
        widest = std::max(widest, m_rowPainter->TextWidth(m_model->TextAt(row), m_list->font()));
    const int frame = width() - m_list->viewport()->width() + 2 * metrics.averageCharWidth();
    const int room = m_host.width() - area.left();
    const int want = std::clamp(widest + frame, area.width(), std::max(area.width(), room));
    if (want > width() || (narrow && want < width())) {
        setGeometry(area.left(), area.top(), want, area.height());
        m_narrowLater->stop();
    } else if (want < width()) {
        m_narrowLater->start();
    }
}

void UnitFindBox::Refresh() {
    const std::string typed = m_textField->text().toStdString();
    std::vector<Row>& rows = m_model->Fresh();
    m_value.clear();
    // 'A to B': the pairs of the first reading whose two sides find units of one category.
    for (const RequestReading& reading : ReadRequest(typed)) {
        std::vector<Row> pairs = PairRows(m_table, *m_unitNames, reading);
        if (!pairs.empty()) {
            rows.assign(pairs.begin(), pairs.end());
            m_value = reading.value;
            break;
        }
    }
    // Then every unit and constant a name of it matches; a leading value is the from value.
    std::string value, rest;
    SplitLeadingValue(typed, value, rest);
    const std::string& text = value.empty() || rest.empty() ? typed : rest;
    if (rows.empty() && !value.empty() && !rest.empty()) m_value = value;
    // Only the rows that can be shown are made; the rest are counted.
    const size_t pairs = rows.size();
    size_t items = 0;
    m_unitNames->FindFirst(text, static_cast<size_t>(kMostRowsShown) + 1, m_found, items);
    for (const FoundItem& found : m_found) {
        const NamedItem& item = m_unitNames->Items()[static_cast<size_t>(found.item)];
        rows.push_back({Row::Item, item.category, found.item, 0});
    }
    size_t all = pairs + items;
    // A text that begins with a value is a request: its answer comes first, and a request that has
    // one is no unknown name.
    QString answer;
    m_answer.clear();
    bool answered = false;
    if (UnitExpressionReader::StartsWithValue(typed)) {
        Row row{Row::Answer, 0, -1, -1};
        if (AnswerRequest(typed, row.category, row.first, row.second, answer)) {
            rows.insert(rows.begin(), row);
            ++all;
            answered = true;
            if (row.first >= 0 && m_value.empty()) m_value = value;
        }
    }
    QString message;
    if (rows.empty() && !text.empty() && !answered) {
        message = QString::fromStdString(NothingNamedText(*m_unitNames, text));
        rows.push_back({Row::Message, 0, 0, 0});
        all = rows.size();
    }
    m_model->Reset(all, message, answer);
    if (m_model->rowCount() > 0 && m_model->RowAt(0)->kind != Row::Message)
        m_list->setCurrentIndex(m_model->index(0));
    if (isVisible()) FitToRows(false);
}

// The answer of a request read by dimension over the catalogue ("9.81 kg*m/s^2 = 2.20538 lbf");
// when both sides are one unit each of one category, the row picks them there.
bool UnitFindBox::AnswerRequest(const std::string& typed, int32_t& category, int32_t& fromUnit, int32_t& toUnit,
                                 QString& text) {
    UnitExpressionReader& reader = Reader();
    std::string from, to;
    if (!reader.Split(typed, from, to)) return false;
    const int digits = m_units.Digits();
    const CompoundConversion conversion = reader.Convert(from, to, digits);
    if (!conversion.converted) return false;
    m_answer = FormatG(conversion.value, digits);
    if (conversion.names.size() == 2) {
        const UnitReading& a = conversion.names[0].readings.front();
        const UnitReading& b = conversion.names[1].readings.front();
        const std::string& name = conversion.names[0].text;
        const bool lone = from.size() >= name.size() &&
                          from.compare(from.size() - name.size(), name.size(), name) == 0 &&
                          to == conversion.names[1].text;
        if (lone && a.category >= 0 && a.category == b.category) {
            category = a.category;
            fromUnit = a.position;
            toUnit = b.position;
        }
    }
    // TRANSLATORS: the answer to a request in the find box: the request's from side, the number,
    // the to side.
    text = QString::fromUtf8(FillText(Tr("%s = %s %s"), {from, m_answer, to}).c_str());
    return true;
}

void UnitFindBox::PickCurrent() {
    const Row* row = m_model->RowAt(CurrentRow());
    if (row == nullptr || row->kind == Row::Message) return;
    const std::string value = m_value;
    // An answer that no category holds whole is copied.
    if (row->kind == Row::Answer && row->first < 0) {
        QApplication::clipboard()->setText(QString::fromStdString(m_answer));
        Close(true);
        return;
    }
    Close(false);
    if (row->kind == Row::Pair || row->kind == Row::Answer) {
        m_units.Pick(row->category, row->first, row->second);
    } else {
        const NamedItem& item = m_unitNames->Items()[static_cast<size_t>(row->first)];
        if (item.IsConstant())
            m_units.Pick(item.category, item.heading, item.position);
        else
            m_units.Pick(item.category, item.position, -1);
    }
    // The next step is a value for a unit, typed over the one shown (the text's own value, if it
    // began with one); another constant for a constant.
    if (m_host.IsVisible(IDC_FROM_VALUE)) {
        m_host.SetFocus(IDC_FROM_VALUE);
        m_host.SelectText(IDC_FROM_VALUE, 0, -1);
        if (!value.empty()) {
            m_host.ReplaceSelection(IDC_FROM_VALUE, value);
            m_host.SelectText(IDC_FROM_VALUE, 0, -1);
        }
    } else {
        m_host.SetFocus(IDC_TO_UNIT);
    }
}

void UnitFindBox::Close(bool restoreFocus) {
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (restoreFocus && hadFocus && m_returnFocus != nullptr) m_returnFocus->setFocus(Qt::OtherFocusReason);
}

bool UnitFindBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QFrame::eventFilter(watched, event);
    switch (key->key()) {
        case Qt::Key_Escape:
            Close(true);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            PickCurrent();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (watched == m_textField) {
                QApplication::sendEvent(m_list, event);   // the list moves; the text keeps the focus
                return true;
            }
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

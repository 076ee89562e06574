// The micro sign of the shipped catalogue as the window shows it, run under the C locale and
// under a UTF-8 one: the data file's bytes are UTF-8 whatever the locale, so the unit lists hold
// U+00B5 itself, the font draws it, and a conversion from a unit so named works.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTemporaryDir>

#include <clocale>

#include "tests/qt/window_fixture.h"

namespace {

const QString kMicro = QString(QChar(0x00B5));

// The window reads Scalvane.Dat from the current folder first: a folder holding a copy of the
// shipped catalogue, for the life of the object.
class ShippedCatalogueHere {
public:
    ShippedCatalogueHere() : m_previous(QDir::currentPath()) {
        m_ok = m_dir.isValid() &&
               QFile::copy(QStringLiteral(SCALVANE_SHIPPED_CATALOGUE), m_dir.filePath(QStringLiteral("Scalvane.Dat"))) &&
               QDir::setCurrent(m_dir.path());
    }
    ~ShippedCatalogueHere() { QDir::setCurrent(m_previous); }
    bool Ok() const { return m_ok; }

private:
    QString m_previous;
    QTemporaryDir m_dir;
    bool m_ok = false;
};

int RowNamed(QtHost& host, int id, const std::string& text) {
    for (int row = 0; row < host.LineCount(id); ++row)
        if (host.LineText(id, row) == text) return row;
    return -1;
}

// One test name per locale it is built for (SCALVANE_MICRO_TEST_NAME), so ctest tells the runs apart.
#define SCALVANE_MICRO_TEST(name) TEST(MicroSign, name)
SCALVANE_MICRO_TEST(SCALVANE_MICRO_TEST_NAME) {
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    ShippedCatalogueHere here;
    ASSERT_TRUE(here.Ok());
    ClearSettings("scalvane-micro-test");
    ScalvaneWindow w({}, "scalvane-micro-test");

    struct Row {
        const char* category;
        QString unit;
    };
    const Row rows[] = {
        {"Length (full set)", kMicro + QStringLiteral("m")},
        {"Time", kMicro + QStringLiteral("s")},
        {"Mass (full set)", kMicro + QStringLiteral("g")},
    };
    auto* from = qobject_cast<QComboBox*>(w.host.Control(IDC_FROM_UNIT));
    ASSERT_NE(from, nullptr);
    for (const Row& row : rows) {
        int category = RowNamed(w.host, IDC_CATEGORY_LIST, row.category);
        ASSERT_GE(category, 0) << row.category << " (LC_CTYPE " << locale << ")";
        w.user.Pick(IDC_CATEGORY_LIST, category);
        EXPECT_GE(from->findText(row.unit, Qt::MatchExactly), 0)
            << row.category << ": no item " << row.unit.toStdString() << " (LC_CTYPE " << locale << ")";
    }
    EXPECT_TRUE(QFontMetrics(from->font()).inFont(QChar(0x00B5))) << from->font().family().toStdString();

    // Mass (full set), the last category picked: 1 µg is 0.001 mg, and the unit box shows the
    // name picked, which reads back through the port as the file's two bytes.
    const int micrograms = from->findText(kMicro + QStringLiteral("g"), Qt::MatchExactly);
    ASSERT_GE(micrograms, 0);
    w.user.Pick(IDC_FROM_UNIT, micrograms);
    w.user.Pick(IDC_TO_UNIT, RowNamed(w.host, IDC_TO_UNIT, "mg"));
    EXPECT_EQ(from->lineEdit()->text(), kMicro + QStringLiteral("g"));
    EXPECT_EQ(w.Text(IDC_FROM_UNIT), "\xC2\xB5g");
    w.Retype(IDC_FROM_VALUE, "1");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "0.001");
    EXPECT_TRUE(w.messages.empty());
}

}  // namespace

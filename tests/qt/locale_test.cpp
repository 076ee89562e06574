// The window under a German desktop locale: numbers are still read and shown with a point.
#include <clocale>

#include "tests/qt/window_fixture.h"

namespace {

TEST(GermanDesktop, NumbersKeepTheirPoint) {
    // The desktop's locale is in force, as QApplication set it from the environment.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "de_DE.UTF-8 is not installed or not in the environment";
    ClearSettings("scalvane-locale-test");
    ScalvaneWindow w({}, "scalvane-locale-test");
    w.user.Pick(IDC_CATEGORY_LIST, 1);  // Distance
    w.user.Pick(IDC_FROM_UNIT, 7);  // mile
    w.user.Pick(IDC_TO_UNIT, 3);  // km
    w.Retype(IDC_FROM_VALUE, "1");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "1.60934");
    w.Retype(IDC_FROM_VALUE, "2.5");
    EXPECT_EQ(w.Text(IDC_TO_VALUE), "4.02336");

    w.Retype(IDC_EXPRESSION, "0.5*3");
    w.user.Click(IDC_EVALUATE);
    EXPECT_EQ(w.Text(IDC_RESULT), "1.5");
    EXPECT_TRUE(w.messages.empty());
}

}  // namespace

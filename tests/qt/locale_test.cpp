// The window under a German desktop locale: numbers are still read and shown with a point.
#include <clocale>

#include "tests/qt/window_fixture.h"

namespace {

TEST(GermanDesktop, NumbersKeepTheirPoint) {
    // The desktop's locale is in force, as QApplication set it from the environment.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "de_DE.UTF-8 is not installed or not in the environment";
    ClearSettings("scalvane-locale-test");
    ScalvaneWindow w({}, "scalvane-locale-test");
    w.user.Pick(1049, 1);  // Distance
    w.user.Pick(1001, 7);  // mile
    w.user.Pick(1002, 3);  // km
    w.Retype(1003, "1");
    EXPECT_EQ(w.Text(1004), "1.60934");
    w.Retype(1003, "2.5");
    EXPECT_EQ(w.Text(1004), "4.02336");

    w.Retype(1030, "0.5*3");
    w.user.Click(1032);
    EXPECT_EQ(w.Text(1031), "1.5");
    EXPECT_TRUE(w.messages.empty());
}

}  // namespace

#include <QApplication>
#include <gtest/gtest.h>

// One QApplication for every test program: engine tests do not need it, but
// widget tests do, and the offscreen platform makes it cost nothing.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

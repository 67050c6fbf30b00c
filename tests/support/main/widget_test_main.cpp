#include <QApplication>

#include <gtest/gtest.h>

// Widget tests need a QApplication (clipboard, styles, fonts). They run on the offscreen
// platform, also when the build lists their tests, where no display need exist.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

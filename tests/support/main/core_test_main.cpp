#include <QCoreApplication>

#include <gtest/gtest.h>

// Coroutine tests run on a Qt event loop, so every test program has an application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

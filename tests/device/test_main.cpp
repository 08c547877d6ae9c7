// Qt Serial Port's notifiers want an application object on the main thread; the serial backend's
// tests on a pseudo-terminal run with one, as the programs do.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

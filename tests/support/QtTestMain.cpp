#include <QApplication>
#include <gtest/gtest.h>

// Test programs that need widgets: one application object for the whole run. Tests run headless; CTest also
// starts the program to list its tests, before any test environment applies, so offscreen is the default.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every test program runs with a QApplication (offscreen) and with Qt's test locations, so
// window state written by a test never reaches the user's own settings.
int main(int argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    qputenv("XDG_CONFIG_HOME", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toUtf8());
    QApplication application(argc, argv);
    QApplication::setOrganizationName("Morvant");
    QApplication::setApplicationName("RURodudoz");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

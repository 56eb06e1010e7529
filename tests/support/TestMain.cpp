// Common main of every test executable. Core tests get a QGuiApplication
// (fonts, images, the event loop), window tests a QApplication; none is made
// while CTest only lists the tests.
#ifdef TALVERO_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

int main(int argc, char** argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            listing = true;
    }
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<TestApplication> app;
    // The user's folders of every test run lie in a folder of its own, so
    // that no test reads or writes a real user's settings, documents or locks.
    QTemporaryDir home;
    if (!listing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        // No test reaches the maker's servers, whatever addresses the build
        // was given; the update tests name servers of their own.
        qputenv("TALVERO_UPDATE_SERVER", "");
        qputenv("TALVERO_MAKER_PAGE", "");
        app = std::make_unique<TestApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}

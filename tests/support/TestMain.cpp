// main() of every test program: GoogleTest inside a Qt application object. Tests of core code get
// a QCoreApplication; tests of widgets (TAVLEN_TEST_WIDGETS) a headless QApplication.
#ifdef TAVLEN_TEST_WIDGETS
#include <QApplication>
using TTestApplication = QApplication;
#else
#include <QCoreApplication>
using TTestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TTestApplication app(argc, argv);
    TTestApplication::setApplicationName(QStringLiteral("Tavlen"));
    return RUN_ALL_TESTS();
}

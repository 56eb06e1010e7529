/*
 * Tests how the program decides what to do at startup and where its windows go. planStartupFile
 * reads the command line and chooses between opening a file, connecting the serial port and doing
 * nothing. isFirstStart looks for one file in the user folder. The MainLayout helpers place the
 * screen window, the error window and the main window. Each table row is passed through the
 * function and compared field by field, with the joined arguments or coordinates labelling a
 * failure.
 */
#include "core/app/StartupPlan.h"
#include "core/app/MainLayout.h"
#include "support/UserFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

TEST(StartupPlan, CommandLineDecidesBetweenFileConnectionAndNothing)
{
    struct Case {
        QStringList args;
        QString comName;
        StartupAction action;
        bool askComPort;
    };
    // A file is opened only when the first argument's own name ends in .pilx or .pild, in any
    // letter case, or has the TMPDATA form shown, which an extra leading character breaks.
    // askComPort is set only for an opened file, and only when no port name is configured. With no
    // arguments the port is connected whatever its name.
    const Case cases[] = {
        {{}, QString(), StartupAction::ConnectCom, false},
        {{}, QStringLiteral("ttyS0"), StartupAction::ConnectCom, false},
        {{QStringLiteral("/data/p1.pilx")}, QString(), StartupAction::OpenFile, true},
        {{QStringLiteral("/data/p1.PilD")}, QString(), StartupAction::OpenFile, true},
        {{QStringLiteral("/data/p1.pild")}, QStringLiteral("ttyS0"), StartupAction::OpenFile, false},
        {{QStringLiteral("/data/p1.txt")}, QString(), StartupAction::Nothing, false},
        {{QStringLiteral("/data/p1.pilx.bak")}, QString(), StartupAction::Nothing, false},
        {{QStringLiteral("/data.pilx/p1")}, QString(), StartupAction::Nothing, false},
        {{QStringLiteral("/user/20240101120000TMPDATA")}, QString(), StartupAction::OpenFile, true},
        {{QStringLiteral("/user/x20240101120000TMPDATA")}, QString(), StartupAction::Nothing, false},
        // Only the first argument counts.
        {{QStringLiteral("notes.txt"), QStringLiteral("p1.pilx")}, QString(), StartupAction::Nothing, false},
        {{QStringLiteral("p1.pilx"), QStringLiteral("notes.txt")}, QString(), StartupAction::OpenFile, true},
    };
    for (const Case& c : cases) {
        const StartupFile plan = planStartupFile(c.args, c.comName);
        const QString label = c.args.join(QLatin1Char(' '));
        EXPECT_EQ(plan.action, c.action) << qPrintable(label);
        EXPECT_EQ(plan.askComPort, c.askComPort) << qPrintable(label);
        if (c.action == StartupAction::OpenFile) {
            // For an opened file the planned path is the first argument unchanged.
            EXPECT_EQ(plan.path, c.args.first());
        }
    }
}

TEST(StartupPlan, FirstStartIsTheMissingApplicationModeFile)
{
    ScopedUserFolder user;
    EXPECT_TRUE(isFirstStart());
    // An empty file of this name in the scoped user folder is enough for isFirstStart to turn
    // false.
    QFile f(user.filePath(QStringLiteral("4150504D4F4445")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(isFirstStart());
}

TEST(MainLayout, ScreensBesideTheMenuBarAndTheErrorWindowInside)
{
    // The screen window starts right of the menu bar and takes the rest of the width: 1164 − 149 =
    // 1015, at the full client height.
    EXPECT_EQ(screenWindowGeometry(QSize(1164, 693), 149), QRect(149, 0, 1015, 693));

    const QSize client(1000, 600);
    struct Case {
        QRect designed;
        QPoint expected;
    };
    // The designed position is clamped into the client: x into 0..1000 − 300 = 700 and y into
    // 0..600 − 200 = 400. When the window is wider than the client, the right-edge bound is
    // applied last, giving 1000 − 1200 = −200.
    const Case cases[] = {
        {QRect(10, 20, 300, 200), QPoint(10, 20)},
        {QRect(-5, -7, 300, 200), QPoint(0, 0)},
        {QRect(900, 500, 300, 200), QPoint(700, 400)},
        {QRect(700, 400, 300, 200), QPoint(700, 400)}, // touching the edges stays
        // Wider than the client: the right edge wins, as the window is placed
        // from its right edge.
        {QRect(0, 0, 1200, 200), QPoint(-200, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorWindowPosition(c.designed, client), c.expected)
            << c.designed.x() << "," << c.designed.y();
}

TEST(MainLayout, MainWindowStartsCentredOnTheDesktop)
{
    struct Case {
        QSize window;
        QRect desktop;
        QPoint expected;
    };
    // Centring: (1400 − 1180) / 2 = 110 and (900 − 720) / 2 = 90. On the shifted desktop the
    // offset is added: 1920 + 110 = 2030 and 40 + (860 − 720) / 2 = 110.
    const Case cases[] = {
        {QSize(1180, 720), QRect(0, 0, 1400, 900), QPoint(110, 90)},
        // A second screen or a task bar on the left or top shifts the desktop.
        {QSize(1180, 720), QRect(1920, 40, 1400, 860), QPoint(2030, 110)},
        // Larger than the desktop: kept at its top-left corner.
        {QSize(1180, 720), QRect(0, 0, 800, 600), QPoint(0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centredWindowPosition(c.window, c.desktop), c.expected)
            << c.desktop.x() << "," << c.desktop.width();
}

// The window system's request to quit (the session manager's at the end of
// the session) reaches the program as a signal, in place of Qt's closing of
// the windows; a Quit posted by the program's own run, as after its last
// window closed, ends the event loop as before.
#include "core/platform/SessionQuit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace talvero;

TEST(SessionQuit, TheWindowSystemsQuitIsTakenAndPassedOnAndAPostedQuitEndsTheLoop)
{
    constexpr int kEndedByTheTest = 7;
    struct Case {
        const char* name;
        std::function<void()> quit;
        bool passedOn;
    };
    const Case cases[] = {
        // Qt 6 sends this the way the window system's request comes:
        // through the platform, as a spontaneous event.
        {"the window system's quit", [] { QCoreApplication::quit(); }, true},
        {"a posted quit",
         [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionQuit sessionQuit;
        int requests = 0;
        QObject::connect(&sessionQuit, &SessionQuit::requested, [&requests] { ++requests; });
        QTimer::singleShot(0, c.quit);
        // A quit taken leaves the loop running until the test ends it.
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, [] { QCoreApplication::exit(kEndedByTheTest); });
        end.start(300);
        const int result = QCoreApplication::exec();
        EXPECT_EQ(requests, c.passedOn ? 1 : 0);
        EXPECT_EQ(result, c.passedOn ? kEndedByTheTest : 0);
    }
}

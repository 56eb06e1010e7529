/*
 * Tests that PostMessage delivers an id and an optional byte payload to a QObject only through
 * Qt's posted-event queue, where customEvent recognises it with asMsgEvent. Delivery keeps the
 * posting order and works across threads, and a null receiver is refused.
 */
#include "core/platform/MsgEvent.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

using namespace talvero;

namespace {

struct Receiver : QObject {
    std::vector<unsigned> ids;
    std::vector<QByteArray> payloads;
    void customEvent(QEvent* e) override
    {
        // Events that asMsgEvent does not recognise are skipped, so other custom events leave ids
        // and payloads untouched.
        if (const TMsgEvent* m = asMsgEvent(e)) {
            ids.push_back(m->Id());
            payloads.push_back(m->Payload());
        }
    }
};

} // namespace

TEST(MsgEvent, PostedMessagesArriveInOrderOnlyThroughTheQueue)
{
    Receiver r;
    QByteArray data("frame");
    ASSERT_TRUE(PostMessage(&r, WM_USER + 141, 0, 0, data));
    ASSERT_TRUE(PostMessage(&r, WM_USER + 136, 1, 2));
    data[0] = 'X'; // the event keeps its own copy
    EXPECT_TRUE(r.ids.empty());
    // Nothing is delivered until the queue is flushed here, which is why ids was still empty just
    // above.
    QCoreApplication::sendPostedEvents(&r);
    ASSERT_EQ(r.ids, (std::vector<unsigned>{WM_USER + 141, WM_USER + 136}));
    EXPECT_EQ(r.payloads[0], QByteArray("frame"));
    EXPECT_FALSE(PostMessage(nullptr, WM_USER));
}

TEST(MsgEvent, ReachesAnObjectOfAnotherThread)
{
    QThread thread;
    Receiver r;
    r.moveToThread(&thread);
    thread.start();
    ASSERT_TRUE(PostMessage(&r, WM_USER + 200, 7));
    QMetaObject::invokeMethod(
        &r, [&thread] { thread.quit(); }, Qt::QueuedConnection);
    // The queued quit is posted after the message, so once the thread has finished, r.ids holds
    // the delivered id and can be read without racing the worker.
    ASSERT_TRUE(thread.wait(5000));
    EXPECT_EQ(r.ids, (std::vector<unsigned>{WM_USER + 200}));
}

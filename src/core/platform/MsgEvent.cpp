#include "core/platform/MsgEvent.h"

#include <QCoreApplication>

#if defined(__SANITIZE_THREAD__)
#define TALVERO_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALVERO_TSAN 1
#endif
#endif
#ifdef TALVERO_TSAN
#include <sanitizer/tsan_interface.h>
#endif

using namespace talvero;

const QEvent::Type TMsgEvent::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

bool PostMessage(QObject* to, unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
{
    if (!to)
        return false;
    auto* event = new TMsgEvent(id, wParam, lParam, std::move(payload));
#ifdef TALVERO_TSAN
    // Qt's event queue orders the message before its delivery, but Qt is not
    // built for the thread sanitizer: say so, so that it sees the hand-over.
    __tsan_release(event);
#endif
    QCoreApplication::postEvent(to, event);
    return true;
}

const TMsgEvent* talvero::asMsgEvent(const QEvent* event)
{
#ifdef TALVERO_TSAN
    if (event)
        __tsan_acquire(const_cast<QEvent*>(event));
#endif
    if (!event || event->type() != TMsgEvent::kType)
        return nullptr;
    return static_cast<const TMsgEvent*>(event);
}

// Posted window and thread messages: a message id with two word parameters
// and, where the sender hands over data, a copy of the bytes. Delivered
// through the receiver's event queue; the receiver's customEvent dispatches
// on the id.
#pragma once

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QtGlobal>

constexpr unsigned WM_USER = 0x0400;

class TMsgEvent : public QEvent {
public:
    static const QEvent::Type kType;

    TMsgEvent(unsigned id, qintptr wParam, qintptr lParam, QByteArray payload)
        : QEvent(kType), mId(id), mWParam(wParam), mLParam(lParam), mPayload(std::move(payload))
    {}

    unsigned Id() const { return mId; }
    qintptr WParam() const { return mWParam; }
    qintptr LParam() const { return mLParam; }
    const QByteArray& Payload() const { return mPayload; }

private:
    unsigned mId;
    qintptr mWParam;
    qintptr mLParam;
    QByteArray mPayload;
};

// Queues the message for the receiver and returns at once; false when there
// is no receiver.
[[nodiscard]] bool PostMessage(QObject* to, unsigned id, qintptr wParam = 0, qintptr lParam = 0,
                               QByteArray payload = {});

namespace talvero {

// The message carried by an event, or null when the event is no posted message.
const TMsgEvent* asMsgEvent(const QEvent* event);

} // namespace talvero

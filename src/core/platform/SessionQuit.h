// The window system's request that the application quit: on X11 the
// session manager's word that the session ends (after its save, the
// logout or shutdown goes on). Qt delivers it as a spontaneous Quit event
// to the application, which would close the windows as the user closes
// them; this object takes the event instead and passes it on as a signal.
// Qt 6 delivers QCoreApplication::quit() the same way, so the program ends
// its event loop with exit(). A Quit event that is posted, as after the
// last window closed, goes its usual way.
#pragma once

#include <QObject>

namespace talvero {

class SessionQuit : public QObject {
    Q_OBJECT

public:
    // Watches the application object while it lives.
    explicit SessionQuit(QObject* parent = nullptr);
    ~SessionQuit() override;
    SessionQuit(const SessionQuit&) = delete;
    SessionQuit& operator=(const SessionQuit&) = delete;

signals:
    void requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace talvero

// How the program hands a document, a web page or an installer to the
// desktop, which opens it with the application associated with it. The
// program's launcher asks the desktop; tests give the windows a launcher that
// records what it was asked to open.
#pragma once

#include <QUrl>

namespace talvero {

class Launcher {
public:
    virtual ~Launcher() = default;
    // False when the desktop found nothing to open it with.
    [[nodiscard]] virtual bool open(const QUrl& url);
};

} // namespace talvero

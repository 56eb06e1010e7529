// A launcher for tests: records what the program asked the desktop to open
// and opens nothing.
#pragma once

#include "core/platform/Launcher.h"

#include <QList>
#include <QUrl>

class RecordingLauncher : public talvero::Launcher {
public:
    bool open(const QUrl& url) override
    {
        opened << url;
        return answer;
    }

    QList<QUrl> opened;
    bool answer = true; // what the desktop says
};

// The house rule of the source tree: core folders depend one way, in the
// order below (platform lowest, app highest), core never includes a window,
// windows may use any core folder, and window folders depend one way too
// (the kit in widgets lowest, the shell in app highest, the only folder that
// assembles several window subsystems). Every quoted #include under src/ is
// checked.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QStringList kCoreOrder = {
    QStringLiteral("platform"), QStringLiteral("soil"),  QStringLiteral("data"), QStringLiteral("settings"),
    QStringLiteral("files"),    QStringLiteral("graph"), QStringLiteral("ppt"),  QStringLiteral("comm"),
    QStringLiteral("print"),    QStringLiteral("app"),
};

// Windows: each folder may use the ones before it.
const QStringList kUiOrder = {
    QStringLiteral("widgets"), QStringLiteral("comm"),  QStringLiteral("print"), QStringLiteral("graph"),
    QStringLiteral("soil"),    QStringLiteral("setup"), QStringLiteral("app"),
};

struct Place {
    QString layer;  // "core" or "ui"
    QString folder; // subsystem folder
};

// "core/settings/SetupFile.h" -> {core, settings}; empty for anything else.
Place placeOf(const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 3)
        return {};
    return {parts[0], parts[1]};
}

// Why an include breaks the rule; empty when it keeps it.
QString violation(const Place& from, const QString& included)
{
    const Place to = placeOf(included);
    if (to.layer != QLatin1String("core") && to.layer != QLatin1String("ui"))
        return QStringLiteral("includes a path outside core/ and ui/");
    if (to.layer == QLatin1String("core") && !kCoreOrder.contains(to.folder))
        return QStringLiteral("includes an unknown core folder");
    if (to.layer == QLatin1String("ui") && !kUiOrder.contains(to.folder))
        return QStringLiteral("includes an unknown window folder");
    if (from.layer == QLatin1String("ui")) {
        if (to.layer == QLatin1String("core"))
            return {};
        if (kUiOrder.indexOf(to.folder) > kUiOrder.indexOf(from.folder))
            return QStringLiteral("ui/%1 may not use ui/%2").arg(from.folder, to.folder);
        return {};
    }
    if (to.layer == QLatin1String("ui"))
        return QStringLiteral("core includes a window");
    if (kCoreOrder.indexOf(to.folder) > kCoreOrder.indexOf(from.folder))
        return QStringLiteral("core/%1 may not use core/%2").arg(from.folder, to.folder);
    return {};
}

// All violations in the tree below root, one line each.
QStringList checkTree(const QString& root)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        const Place from = placeOf(relative);
        if (from.layer == QLatin1String("core") && !kCoreOrder.contains(from.folder)) {
            found << QStringLiteral("%1: core folder not in the dependency order").arg(relative);
            continue;
        }
        if (from.layer == QLatin1String("ui") && !kUiOrder.contains(from.folder)) {
            found << QStringLiteral("%1: window folder not in the dependency order").arg(relative);
            continue;
        }
        if (from.layer != QLatin1String("core") && from.layer != QLatin1String("ui")) {
            found << QStringLiteral("%1: source outside core/ and ui/").arg(relative);
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << QStringLiteral("%1: cannot be read").arg(relative);
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            ++lineNumber;
            const QString line = QString::fromUtf8(file.readLine());
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString why = violation(from, m.captured(1));
            if (!why.isEmpty())
                found << QStringLiteral("%1:%2: %3 (\"%4\")")
                             .arg(relative)
                             .arg(lineNumber)
                             .arg(why, m.captured(1));
        }
    }
    return found;
}

TEST(IncludeOrder, RulesOnSinglePaths)
{
    struct Case {
        const char* from;
        const char* included;
        bool allowed;
    } const cases[] = {
        {"core/settings/X.cpp", "core/platform/IniFile.h", true},
        {"core/settings/X.cpp", "core/settings/NVOXSetup.h", true},
        {"core/settings/X.cpp", "core/graph/DrawLine.h", false},
        {"core/platform/X.cpp", "core/soil/PInHistogram.h", false},
        {"core/app/X.cpp", "core/comm/ComPortProbe.h", true},
        {"core/data/X.cpp", "ui/widgets/KsBtn.h", false},
        {"core/data/X.cpp", "core/nowhere/X.h", false},
        {"core/data/X.cpp", "Version.h", false},
        {"ui/graph/X.cpp", "ui/widgets/KsBtn.h", true},
        {"ui/app/X.cpp", "core/app/ExitPlan.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(violation(placeOf(QString::fromLatin1(c.from)), QString::fromLatin1(c.included)).isEmpty(),
                  c.allowed)
            << c.from << " -> " << c.included;
}

TEST(IncludeOrder, SourceTreeKeepsTheOrder)
{
    const QStringList found = checkTree(QStringLiteral(TALVERO_SOURCE_DIR "/src"));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace

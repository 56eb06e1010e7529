/*
 * Builds the second text of the damaged-file message: the path with native separators, plus a
 * stopped-at-line sentence only when line is positive.
 */
#include "core/app/DamagedFileText.h"

#include "core/platform/Catalogue.h"

#include <QDir>

namespace talvero {

namespace {

constexpr int kTextStoppedAtLine = 74;

} // namespace

QString damagedFileDetail(int languageBase, const QString& path, long long line)
{
    QString detail = QDir::toNativeSeparators(path);
    if (line > 0)
        detail += QLatin1Char('\n') + catalogueText(languageBase, kTextStoppedAtLine).arg(line);
    return detail;
}

} // namespace talvero

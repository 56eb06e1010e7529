/*
 * Checks a downloaded update list before any of its names becomes a file: updateListLines keeps
 * the lines up to the first empty one and tests each file line with isPlainFileName and
 * isListFileName, so that no name can leave the target folder or start another list.
 */
#include "core/app/UpdateList.h"

namespace talvero {

namespace {
constexpr qsizetype kMaxNameBytes = 255;
}

bool isPlainFileName(QStringView name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    // The limit counts UTF-8 bytes, not characters: 100 two-byte letters are 200 bytes and pass,
    // while 128 of them are 256 bytes and fail.
    return name.toUtf8().size() <= kMaxNameBytes;
}

bool isListFileName(QStringView name)
{
    return name.endsWith(u".lst", Qt::CaseInsensitive);
}

std::optional<QStringList> updateListLines(const QStringList& lines, QString* error)
{
    QStringList kept;
    for (const QString& line : lines) {
        if (line.isEmpty())
            break;
        kept << line;
    }
    const auto fail = [error](const QString& reason) -> std::optional<QStringList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // A list with only its version line, or with an empty second line, names no file.
    if (kept.size() < 2)
        return fail(QStringLiteral("The update list names no file."));
    for (qsizetype i = 1; i < kept.size(); ++i) {
        if (!isPlainFileName(kept[i]))
            return fail(
                QStringLiteral("The update list names \"%1\", which is not a plain file name.").arg(kept[i]));
        if (isListFileName(kept[i]))
            return fail(QStringLiteral("The update list names another list, \"%1\".").arg(kept[i]));
    }
    return kept;
}

} // namespace talvero

/*
 * Loads the soil pattern list, whose file name comes from the catalogue for each language and
 * which lives in the resource folder. Each line goes through ParseFigureLine into one pending
 * figure, and every line it accepts appends a copy of that figure to the column.
 */
#include "core/soil/FigureList.h"

#include "core/platform/Catalogue.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/platform/RowText.h"
#include "core/platform/TextFile.h"

using namespace talvero;

namespace {

bool parseNumber(const QString& field, int* value)
{
    // The field is trimmed, and the target is written only on success, so a failed field leaves
    // the old value.
    const auto parsed = parseInt(QStringView(field).trimmed());
    if (!parsed)
        return false;
    *value = *parsed;
    return true;
}

} // namespace

namespace talvero {

QString figureListFileName(int languageBase)
{
    return catalogueText(languageBase, kFigureListTextId);
}

bool loadFigureListFile(TPIn_Histogram& column, const QString& path, QString* error)
{
    QString text;
    QString reason;
    // A file that cannot be read leaves the column's figures as they were, because clearing waits
    // until the text is in hand.
    if (!readTextFile(path, TextFallback::Utf8, &text, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    column.figures.clear();
    // One pending figure for the whole file: a short line keeps the fields of
    // the lines before it.
    TPIn_Figure pending;
    QStringList failed;
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        switch (ParseFigureLine(pending, lines[i])) {
        case 1: column.figures.push_back(pending); break;
        case 0: break;
        // Failing lines are only recorded, numbered from 1, so reading goes on. The figures of the
        // good lines stay in the column even when false is returned.
        default: failed << QString::number(i + 1); break;
        }
    }
    if (failed.isEmpty())
        return true;
    if (error)
        *error = QStringLiteral("%1: line %2 could not be read").arg(path, failed.join(QStringLiteral(", ")));
    return false;
}

} // namespace talvero

bool LoadFigureList(TPIn_Histogram& column, const QString& fileName, QString* error)
{
    // An empty name is refused before the column is touched.
    if (fileName.isEmpty()) {
        if (error)
            *error = QStringLiteral("No soil pattern list is named for this language");
        return false;
    }
    return loadFigureListFile(column, pathBeside(resourceFolder(), fileName), error);
}

int ParseFigureLine(TPIn_Figure& figure, const QString& line)
{
    if (line.startsWith(QLatin1Char('/')))
        return 0;
    // A blank line holds no field; appending the pending figure for it again
    // would only duplicate the line before.
    if (line.trimmed().isEmpty())
        return 0;
    const QStringList fields = SplitText(line, u",");
    // Fields past the fourth are ignored. A field that fails leaves the fields already taken from
    // this line in the pending figure.
    for (qsizetype i = 0; i < fields.size() && i < 4; ++i) {
        const QString& field = fields[i];
        switch (i) {
        case 0:
            if (!parseNumber(field, &figure.id))
                return -1;
            break;
        case 1:
            if (!parseNumber(field, &figure.kind))
                return -1;
            break;
        case 2: figure.name = field; break;
        default:
            // The kind tested here is the one read from this line's second field, since fields are
            // taken in order.
            if (figure.kind == TPIn_Figure::ColourClass || figure.kind == TPIn_Figure::PptColourClass) {
                if (!parseNumber(field, &figure.colour))
                    return -1;
            } else {
                figure.bitmapFile = field;
            }
            break;
        }
    }
    return 1;
}

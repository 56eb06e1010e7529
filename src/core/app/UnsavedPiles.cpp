#include "core/app/UnsavedPiles.h"

#include "core/app/PileLoad.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvero {

QString unsavedPileFileName(const TPIn_Data& record)
{
    if (!takesAutomaticName(1, record.mFilePath, QString()))
        return record.mFilePath;
    return automaticPileFileName(record.mStartDateTime, QStringLiteral(".pilx"));
}

bool writeUnsavedPile(UnsavedPile& pile, const QString& pilxName, QString* error)
{
    if (!pile.record)
        return true;
    const TPIn_Data& record = *pile.record;
    // The description file holds the drawn lines: drawn here as the graph
    // window would draw them for this pile.
    TDraw_Graph lines;
    addMainLines(lines, pile.settings);
    rebuildRecordLines(lines, record, false);
    const LinePointsLookup lookup = [&lines](int itemId) -> const std::vector<TLineData>* {
        for (const auto& line : lines.mLines) {
            if (line && line->ItemId() == itemId)
                return &line->mPoints;
        }
        return nullptr;
    };
    TextWriter pild;
    writePildText(pild, pile.settings, record, lookup, &pile.soil);
    if (!pild.save(pildFileName(pilxName), error))
        return false;
    if (!::mfWritePilx(pilxName, &record, pile.settings, &pile.soil, error))
        return false;
    pile.record->mFilePath = pilxName;
    // The files hold every row now: the logs hold nothing more.
    removeTemporaryLogs(pile.logs);
    pile.logs.clear();
    return true;
}

void removeTemporaryLogs(const QStringList& logs)
{
    for (const QString& log : logs) {
        if (QFileInfo::exists(log) && !QFile::remove(log))
            qWarning("temporary log %s stays", qUtf8Printable(log));
    }
}

void retryUnsavedPiles(std::vector<UnsavedPile>& piles)
{
    std::erase_if(piles, [](UnsavedPile& pile) {
        return writeUnsavedPile(pile, unsavedPileFileName(*pile.record), &pile.error);
    });
}

QString unsavedPileText(const TPIn_Data& record, const QStringList& logs, const QString& error)
{
    QStringList lines{QFileInfo(unsavedPileFileName(record)).fileName()};
    for (const QString& log : logs) {
        if (QFileInfo::exists(log))
            lines << QStringLiteral("  ") + QDir::toNativeSeparators(log);
    }
    if (!error.isEmpty())
        lines << QStringLiteral("  ") + error;
    return lines.join(QLatin1Char('\n'));
}

} // namespace talvero

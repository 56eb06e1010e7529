#include "core/app/UnsavedPiles.h"

#include "core/app/PileLoad.h"
#include "core/data/PInData.h"
#include "core/files/AutoFileName.h"
#include "core/files/PildWriter.h"
#include "core/files/PilxWriter.h"
#include "core/graph/DataLines.h"
#include "core/graph/DrawGraph.h"
#include "core/platform/Catalogue.h"
#include "core/platform/FileRestore.h"
#include "core/platform/TextFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvero {

namespace {

// "Every sample of it is also kept in:"
constexpr int kTextEverySampleInLog = 86;
// "Its samples are kept only in memory."
constexpr int kTextOnlyInMemory = 87;
// "Some of them are also in:"
constexpr int kTextPartInLog = 88;
// "Every sample of it is in its files; only where it stands is not in them
// yet."
constexpr int kTextSamplesInFiles = 91;

} // namespace

QString unsavedPileFileName(const TPIn_Data& record)
{
    if (!takesAutomaticName(1, record.mFilePath, QString()))
        return record.mFilePath;
    // Never over a file that has the automatic name already.
    return freePileFileName(automaticPileFileName(record.mStartDateTime, QStringLiteral(".pilx")));
}

bool writeUnsavedPile(UnsavedPile& pile, const QString& pilxName, QString* error, QStringList* stayingLogs)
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
    const auto writePild = [&](QString* reason) {
        TextWriter pild;
        writePildText(pild, pile.settings, record, lookup, &pile.soil);
        return pild.save(pildFileName(pilxName), reason);
    };
    const auto writePilx = [&](QString* reason) {
        return ::mfWritePilx(pilxName, &record, pile.settings, &pile.soil, reason);
    };
    if (!writeFilePair(pildFileName(pilxName), writePild, writePilx, error))
        return false;
    pile.record->mFilePath = pilxName;
    // The files hold every row now: the logs hold nothing more.
    const QStringList staying = removeTemporaryLogs(pile.logs);
    if (stayingLogs)
        *stayingLogs += staying;
    pile.logs.clear();
    return true;
}

QStringList removeTemporaryLogs(const QStringList& logs)
{
    QStringList staying;
    for (const QString& log : logs) {
        if (QFileInfo::exists(log) && !QFile::remove(log)) {
            qWarning("temporary log %s stays", qUtf8Printable(log));
            staying << log;
        }
    }
    return staying;
}

QByteArray pileFilesDigest(const QString& pilxName)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& name : {pilxName, pildFileName(pilxName)}) {
        QFile file(name);
        // A file that is missing and one that cannot be read differ from
        // every file that can, and from each other.
        if (!file.exists()) {
            hash.addData(QByteArrayView("missing"));
            continue;
        }
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            hash.addData(QByteArrayView("unreadable"));
        hash.addData(QByteArray::number(file.size()));
    }
    return hash.result();
}

QString retryPileFileName(const QString& triedName, const TPIn_Data& record, const QByteArray& triedDigest)
{
    if (triedName == record.mFilePath && pileFilesDigest(triedName) == triedDigest)
        return triedName;
    return freePileFileName(triedName);
}

QStringList retryUnsavedPiles(std::vector<UnsavedPile>& piles, QStringList* written)
{
    QStringList staying;
    std::erase_if(piles, [&staying, written](UnsavedPile& pile) {
        const QString name = pile.fileName.isEmpty()
                                 ? unsavedPileFileName(*pile.record)
                                 : retryPileFileName(pile.fileName, *pile.record, pile.fileDigest);
        if (name != pile.fileName) {
            pile.fileName = name;
            pile.fileDigest = pileFilesDigest(name);
        }
        if (!writeUnsavedPile(pile, pile.fileName, &pile.error, &staying))
            return false;
        if (written)
            *written << pile.fileName;
        return true;
    });
    return staying;
}

QString unsavedPileFileName(const UnsavedPile& pile)
{
    return pile.fileName.isEmpty() ? unsavedPileFileName(*pile.record) : pile.fileName;
}

QString unsavedPileText(int languageBase, const QString& fileName, const QStringList& logs, bool logsWhole,
                        const QString& error, bool samplesInFiles)
{
    // A log the disk gave no row holds none of the samples: not named.
    QStringList existing;
    for (const QString& log : logs) {
        if (QFileInfo(log).size() > 0)
            existing << QStringLiteral("  ") + QDir::toNativeSeparators(log);
    }
    QStringList lines{QFileInfo(fileName).fileName()};
    if (samplesInFiles) {
        lines << QStringLiteral("  ") + catalogueText(languageBase, kTextSamplesInFiles);
    } else if (logsWhole && !existing.isEmpty()) {
        lines << QStringLiteral("  ") + catalogueText(languageBase, kTextEverySampleInLog) << existing;
    } else {
        lines << QStringLiteral("  ") + catalogueText(languageBase, kTextOnlyInMemory);
        if (!existing.isEmpty())
            lines << QStringLiteral("  ") + catalogueText(languageBase, kTextPartInLog) << existing;
    }
    if (!error.isEmpty())
        lines << QStringLiteral("  ") + error;
    return lines.join(QLatin1Char('\n'));
}

QString unsavedPileText(int languageBase, const UnsavedPile& pile)
{
    return unsavedPileText(languageBase, unsavedPileFileName(pile), pile.logs, pile.logsWhole, pile.error,
                           pile.samplesInFiles);
}

} // namespace talvero

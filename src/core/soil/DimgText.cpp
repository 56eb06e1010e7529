#include "core/soil/DimgText.h"

#include "core/platform/AtomicSave.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/platform/RowText.h"
#include "core/platform/TextFile.h"
#include "core/soil/PInHistogram.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <utility>

using namespace talvero;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kLf = QStringLiteral("\n");

} // namespace

namespace {

const QString kDimgMark = QStringLiteral("//DIMG FILE VER");
constexpr int kColourClassFirst = 1000;
constexpr int kPptColourClassFirst = 1010;
constexpr int kColourClassCount = 6;

bool parseField(const QString& field, int* value)
{
    const auto parsed = parseInt(QStringView(field).trimmed());
    if (!parsed)
        return false;
    *value = *parsed;
    return true;
}

// Depth, value, admixture id, quality id, base id; fields the line lacks
// leave the entry as it was.
bool parseNumberLine(const QString& line, TPIn_HGUnit& unit)
{
    const QStringList fields = SplitText(line, u",");
    int* targets[] = {&unit.depth, &unit.value, &unit.admixtureId, &unit.qualityId};
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        if (!parseField(fields[i], targets[i]))
            return false;
    }
    if (fields.size() >= 5) {
        // Older logs stored colour classes as -6..-1 in this field.
        QString base = fields[4].trimmed();
        const bool negative = base.startsWith(QLatin1Char('-'));
        if (negative)
            base.remove(0, 1);
        int id = 0;
        if (!parseField(base, &id))
            return false;
        unit.baseId = negative ? -id : id;
    }
    return true;
}

bool applyColourLine(const QString& line, TPIn_Figure& figure)
{
    const QStringList fields = SplitText(line, u",");
    if (fields.size() >= 2 && !parseField(fields[1], &figure.colour))
        return false;
    if (fields.size() >= 3)
        figure.name = fields[2];
    return true;
}

QString counted(QChar prefix, int number)
{
    return prefix + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// One description or comment: every CR ends a numbered line, LF is dropped.
void writeTextLines(TextWriter& writer, QChar prefix, const QStringList& lines)
{
    const QString text = lines.join(kCrLf);
    int number = 1;
    QString collected;
    bool pending = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('\r')) {
            writer.writeLine(counted(prefix, number++) + QLatin1Char(',') + collected);
            collected.clear();
            pending = false;
            continue;
        }
        collected.append(c);
        pending = true;
    }
    if (pending)
        writer.writeLine(counted(prefix, number) + QLatin1Char(',') + collected);
    writer.writeLine(QString(prefix) + QStringLiteral("END"));
}

// Reads DIMG lines into a soil column. The pending entries and the collected
// texts carry over from line to line.
class DimgReader {
public:
    explicit DimgReader(TPIn_Histogram& column) : mColumn(column) {}

    bool read(const QStringList& lines, qsizetype first, QString* error, int* lineStopped = nullptr)
    {
        for (qsizetype i = first; i < lines.size(); ++i) {
            mLine = static_cast<int>(i + 1);
            if (!line(lines[i])) {
                if (error)
                    *error = QStringLiteral("Damaged borehole log at line %1: %2").arg(mLine).arg(lines[i]);
                if (lineStopped)
                    *lineStopped = mLine;
                return false;
            }
        }
        return true;
    }

    // A whole file as the writer leaves it, once its lines were read: no
    // layer left open, every count of layers, SPT-N values and water levels
    // held by the lines after it, and all three of these sections there once
    // one is (a file of colour classes alone holds none). The reason when
    // not, with the line where that showed.
    bool whole(int lastLine, QString* error, int* lineStopped)
    {
        mLine = lastLine;
        closeCountedSection();
        if (mSeenSections != 0 && mSeenSections != kAllCountedSections)
            noteDamage(QStringLiteral("the sections of layers, SPT-N values and water levels end early"));
        if (!mDamaged)
            return true;
        if (error)
            *error = QStringLiteral("Damaged borehole log at line %1: %2").arg(mDamageLine).arg(mDamage);
        if (lineStopped)
            *lineStopped = mDamageLine;
        return false;
    }

private:
    enum class Section {
        None,
        Layers,
        NValues,
        WaterLevels,
        ColourClasses,
        PptColourClasses
    };

    bool line(const QString& text)
    {
        // A blank line carries nothing; the writer never produces one.
        if (text.isEmpty() || text.startsWith(QLatin1Char('/')))
            return true;
        if (text.startsWith(QLatin1Char('D'))) {
            section(text);
            return true;
        }
        switch (mSection) {
        case Section::None: return true;
        case Section::Layers: return layerLine(text);
        case Section::NValues:
            if (!parseNumberLine(text, mNValue))
                return false;
            mColumn.NValues().push_back(mNValue);
            ++mEntries;
            return true;
        case Section::WaterLevels:
            if (!parseNumberLine(text, mWaterLevel))
                return false;
            mColumn.WaterLevels().push_back(mWaterLevel);
            ++mEntries;
            return true;
        case Section::ColourClasses: return colourLine(text, TPIn_Figure::ColourClass);
        case Section::PptColourClasses: return colourLine(text, TPIn_Figure::PptColourClass);
        }
        return true;
    }

    void section(const QString& text)
    {
        const QChar kind = text.size() > 1 ? text.at(1) : QChar();
        const bool known = kind == QLatin1Char('1') || kind == QLatin1Char('2') || kind == QLatin1Char('3')
                           || kind == QLatin1Char('C') || text.mid(1, 2) == QLatin1String("PC");
        if (known)
            closeCountedSection();
        if (kind == QLatin1Char('1')) {
            mSection = Section::Layers;
            mLayer.marked = mLayer.current = 0;
        } else if (kind == QLatin1Char('2')) {
            mSection = Section::NValues;
            mNValue.marked = mNValue.current = 0;
        } else if (kind == QLatin1Char('3')) {
            mSection = Section::WaterLevels;
            mWaterLevel.marked = mWaterLevel.current = 0;
        } else if (kind == QLatin1Char('C')) {
            mSection = Section::ColourClasses;
        } else if (text.mid(1, 2) == QLatin1String("PC")) {
            mSection = Section::PptColourClasses;
        }
        if (known)
            openCountedSection(text);
    }

    // The count after the comma of "D1", "D2" and "D3" is the number of
    // entries the writer wrote after it. The line grammar takes the lines as
    // they come; only a whole file is held to the count.
    void openCountedSection(const QString& text)
    {
        mCountBit = 0;
        if (mSection == Section::Layers)
            mCountBit = 1;
        else if (mSection == Section::NValues)
            mCountBit = 2;
        else if (mSection == Section::WaterLevels)
            mCountBit = 4;
        if (mCountBit == 0)
            return;
        mSeenSections |= mCountBit;
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        mDeclared = comma < 0 ? std::nullopt : parseInt(QStringView(text).sliced(comma + 1).trimmed());
        mEntries = 0;
    }

    void closeCountedSection()
    {
        if (mLayerOpen)
            noteDamage(QStringLiteral("a layer without its end"));
        mLayerOpen = false;
        if (mCountBit != 0 && mDeclared && *mDeclared != mEntries)
            noteDamage(QStringLiteral("%1 entries where %2 were announced").arg(mEntries).arg(*mDeclared));
        mCountBit = 0;
    }

    void noteDamage(const QString& what)
    {
        if (mDamaged)
            return;
        mDamaged = true;
        mDamageLine = mLine;
        mDamage = what;
    }

    bool layerLine(const QString& text)
    {
        if (text == QLatin1String("KEND"))
            return true;
        if (text == QLatin1String("CEND")) {
            TPIn_HGUnit layer = mLayer;
            layer.descriptionLines = std::exchange(mDescription, {});
            layer.commentLines = std::exchange(mComment, {});
            mColumn.Layers().push_back(std::move(layer));
            mLayerOpen = false;
            ++mEntries;
            return true;
        }
        mLayerOpen = true;
        // The counter has two digits up to 99 and three from 100 on, so the
        // text starts after the first comma rather than at a fixed column.
        if (text.startsWith(QLatin1Char('K'))) {
            mDescription.append(textAfterComma(text));
            return true;
        }
        if (text.startsWith(QLatin1Char('C'))) {
            mComment.append(textAfterComma(text));
            return true;
        }
        if (!parseNumberLine(text, mLayer))
            return false;
        // Older logs stored the colour classes as -6..-1. Any other negative
        // id names nothing, and once saved it would read back as some other
        // soil (-2000 as -994, then as 12): a damaged line.
        if (mLayer.baseId < -kColourClassCount)
            return false;
        if (mLayer.baseId < 0)
            mLayer.baseId += 1006;
        mColumn.blocks[0].columnKind = mLayer.baseId >= kColourClassFirst ? TPIn_Figure::ColourClass : 0;
        return true;
    }

    static QString textAfterComma(const QString& text)
    {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        return comma < 0 ? QString() : text.mid(comma + 1);
    }

    bool colourLine(const QString& text, int kind)
    {
        int id = 0;
        if (!parseField(text.left(4), &id))
            return false;
        const int index = mColumn.FindFigure(id, kind);
        if (index < 0)
            return true;
        return applyColourLine(text, mColumn.figures[static_cast<std::size_t>(index)]);
    }

    TPIn_Histogram& mColumn;
    Section mSection = Section::None;
    TPIn_HGUnit mLayer;
    TPIn_HGUnit mNValue;
    TPIn_HGUnit mWaterLevel;
    QStringList mDescription;
    QStringList mComment;

    // Bits of the counted sections: 1 layers, 2 SPT-N values, 4 water levels.
    static constexpr int kAllCountedSections = 7;
    int mLine = 0; // the line being read, from 1
    int mCountBit = 0;
    int mSeenSections = 0;
    std::optional<int> mDeclared;
    int mEntries = 0;
    bool mLayerOpen = false;
    bool mDamaged = false;
    int mDamageLine = 0;
    QString mDamage;
};

// "a.dps" gets "a_cnv.dps": "_cnv" goes before the last four characters of
// the file name (never into the folder part of the path).
QString convertedCopyName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype nameStart = slash + 1;
    const qsizetype at = std::max(nameStart, path.size() - 4);
    return path.left(at) + QStringLiteral("_cnv") + path.mid(at);
}

} // namespace

QString talvero::defaultBoreholeLogPath()
{
    return userFilePath(QString::fromLatin1(kDefaultBoreholeLogName));
}

bool TPIn_Histogram::WriteDimg(TextWriter* writer)
{
    if (!writer)
        return true;
    TextWriter& w = *writer;
    w.writeLine(QStringLiteral("//DIMG FILE VER0.0"));
    w.writeLine(QStringLiteral("//柱状図"));
    w.writeLine(QStringLiteral("D1,") + QString::number(Layers().size()));
    for (const TPIn_HGUnit& layer : Layers()) {
        w.writeLine(QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(layer.depth)
                        .arg(layer.value)
                        .arg(layer.admixtureId)
                        .arg(layer.qualityId)
                        .arg(layer.baseId));
        writeTextLines(w, QLatin1Char('K'), layer.descriptionLines);
        writeTextLines(w, QLatin1Char('C'), layer.commentLines);
    }
    w.writeLine(QStringLiteral("//N値データ"));
    w.writeLine(QStringLiteral("D2,") + QString::number(NValues().size()));
    for (const TPIn_HGUnit& n : NValues())
        w.writeLine(QStringLiteral("%1,%2").arg(n.depth).arg(n.value));
    w.writeLine(QStringLiteral("//水位データ"));
    w.writeLine(QStringLiteral("D3,") + QString::number(WaterLevels().size()));
    for (const TPIn_HGUnit& water : WaterLevels())
        w.writeLine(QString::number(water.depth));

    auto writeClasses = [&](int kind, int firstId) {
        for (int id = firstId; id < firstId + kColourClassCount; ++id) {
            const int index = FindFigure(id, kind);
            if (index < 0)
                continue;
            TPIn_Figure& figure = figures[static_cast<std::size_t>(index)];
            const QString line = QStringLiteral("%1,%2,%3").arg(id).arg(figure.colour).arg(figure.name);
            w.writeLine(line);
            applyColourLine(line, figure);
        }
    };
    w.writeLine(QStringLiteral("//COLOR CLASS"));
    w.writeLine(QStringLiteral("DC,6"));
    writeClasses(TPIn_Figure::ColourClass, kColourClassFirst);
    w.writeLine(QStringLiteral("//COLOR PPT CLASS"));
    w.writeLine(QStringLiteral("DPC,6"));
    writeClasses(TPIn_Figure::PptColourClass, kPptColourClassFirst);
    return true;
}

bool TPIn_Histogram::SaveDimgFile(const QString& path, QString* error)
{
    TextWriter writer;
    WriteDimg(&writer);
    QByteArray bytes = writer.bytes();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return saveBytesAtomic(path, bytes, error);
}

bool TPIn_Histogram::LoadDimgFile(const QString& path, QString* error, int* lineStopped)
{
    if (lineStopped)
        *lineStopped = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QString text;
    // Read as UTF-8, invalid bytes become replacement characters: no failure.
    static_cast<void>(decodeText(bytes, TextFallback::Utf8, &text));
    QStringList lines = splitLines(text);
    const bool hasBom =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const bool marked = !lines.isEmpty() && lines.first().contains(kDimgMark);
    // Bytes that are not UTF-8 are the legacy code page even when the ASCII
    // mark is there; reading them as UTF-8 would garble every Japanese text.
    const bool legacy = !marked || (!hasBom && !isValidUtf8(bytes));
    qsizetype first = 1;
    if (legacy) {
        const QString copy = convertedCopyName(path);
        if (!ConvertCp932FileToUtf8(path, copy, error)
            || !readTextFile(copy, TextFallback::Utf8, &text, error))
            return false;
        lines = splitLines(text);
        first = 0;
    }
    // The writer ends every line: a last line without its end was cut
    // inside, and a cut number is no number, so it is not read.
    const bool cutInsideLine =
        !text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r'));
    const int lastLine = static_cast<int>(lines.size());
    if (cutInsideLine)
        lines.removeLast();
    blocks[0].Clear(0);
    DimgReader reader(*this);
    if (!reader.read(lines, first, error, lineStopped))
        return false;
    if (cutInsideLine) {
        if (error)
            *error = QStringLiteral("Damaged borehole log: cut inside line %1").arg(lastLine);
        if (lineStopped)
            *lineStopped = lastLine;
        return false;
    }
    return reader.whole(lastLine, error, lineStopped);
}

bool TPIn_Histogram::ParseColumnar(const QStringList& lines, QString* error)
{
    blocks[0].Clear(0);
    return DimgReader(*this).read(lines, 0, error);
}

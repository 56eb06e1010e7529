// Press-in data files: format detection, the sectioned reader in every data
// mode and the old text format reader (mode 0, version 0). The first byte
// picks the layout and whether the display units are read. Every pile the
// readers write out is rendered in memory once; it must hold one row per
// sample, and each row must read back as it was written. A row is checked
// the first time this process writes it: reading it back depends on its text
// alone, and mutated inputs write the same rows over and over. The lines the
// readers take a block at a time must be those of the decoded whole file.
// The same bytes are also read as a temporary log.
#include "FuzzProcess.h"

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/files/PressInLines.h"
#include "core/files/SampleRows.h"
#include "core/files/SectionReader.h"
#include "core/files/TemporaryLog.h"
#include "core/files/TextFormatReader.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace talvero;

namespace {

struct Layout {
    int mode;
    int version;
};
constexpr Layout kLayouts[] = {{11, 0}, {10, 0}, {2, 6}, {2, 5}, {2, 4}, {1, 0}, {1, 3}, {0, 1}, {0, 0}};

// The settings as the main window holds them after a start without a
// settings file; the readers never change the shared line definitions, so
// each input starts from a copy.
const TNVOXSetup& defaults()
{
    static const TNVOXSetup settings = [] {
        TNVOXSetup s;
        s.SetDefault(0);
        return s;
    }();
    return settings;
}

void checkReadBack(QByteArrayView row)
{
    static CheckedOnce checked;
    if (!checked.firstTime(row))
        return;
    static TPIn_Data readBack;
    const QString text = QString::fromUtf8(row);
    auto sample = ParseGraphLine(readBack, text, 11);
    FuzzProcess::require(sample != nullptr, "a written row reads back");
    readBack.mUnits.clear();
    readBack.mUnits.push_back(std::move(sample));
    FuzzProcess::require(readBack.GetCsvLine(0) == text, "a written row reads back as it was written");
}

void checkLines(const QString& path, bool currentLayout)
{
    QString text;
    if (!readTextFile(path, TextFallback::Utf8, &text))
        return;
    const PressInLines whole = splitPressInLines(text, currentLayout);
    PressInLineReader reader(path, currentLayout);
    FuzzProcess::require(reader.open(), "a readable file opens line by line");
    qsizetype n = 0;
    std::string_view line;
    while (reader.next(line)) {
        FuzzProcess::require(n < whole.lines.size(), "no more lines than the whole file has");
        FuzzProcess::require(reader.text(line) == whole.lines[n], "each line is the line of the whole file");
        ++n;
    }
    FuzzProcess::require(!reader.failed(), "the file reads to its end");
    FuzzProcess::require(n == whole.lines.size(), "as many lines as the whole file has");
    FuzzProcess::require(reader.cutShort() == whole.cutShort, "the same end of file");
}

bool writeInMemory(const TNVOXSetup& settings, TPIn_Histogram& soil, TPIn_Data& record)
{
    TextWriter out;
    writePilxText(out, settings, record, &soil);
    const QByteArray& bytes = out.bytes();
    static const QByteArray start = "\r\n[GRAPH_START]\r\n";
    const qsizetype first = bytes.indexOf(start);
    FuzzProcess::require(first >= 0, "the rows have a start line");
    qsizetype at = first + start.size();
    int rows = 0;
    for (;;) {
        const qsizetype eol = bytes.indexOf("\r\n", at);
        FuzzProcess::require(eol >= 0, "the rows have an end line");
        const QByteArrayView line(bytes.constData() + at, eol - at);
        at = eol + 2;
        if (line == "[GRAPH_END]")
            break;
        checkReadBack(line);
        ++rows;
    }
    FuzzProcess::require(rows == record.GetCount(), "one row is written per sample");
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzProcess& process = FuzzProcess::get();
    static const QString path = process.path("input.pil");
    if (!FuzzProcess::writeFile(path, data + 1, size - 1))
        return 0;
    const Layout layout = kLayouts[data[0] % std::size(kLayouts)];

    (void)DetectPressInFormat(path);
    checkLines(path, layout.mode >= 11 && layout.version == 0);

    // The same bytes as a temporary log an earlier run left: every row it
    // takes is a sample, and renders as a row that reads back.
    if (layout.mode == 11) {
        static const QString log = process.path("20240101000000TMPDATA");
        if (FuzzProcess::writeFile(log, data + 1, size - 1)) {
            TPIn_Data record;
            const TemporaryLogRead read = readTemporaryLog(log, record);
            FuzzProcess::require(read.rows == record.GetCount(), "one sample per row taken from a log");
            for (int i = 0; i < record.GetCount(); ++i)
                checkReadBack(record.GetCsvLine(i).toUtf8());
        }
    }

    TNVOXSetup settings = defaults();
    TPIn_Histogram soil;
    const PilxWriteFn write = [&](const QString&, TPIn_Data& record) {
        return writeInMemory(settings, soil, record);
    };
    if (layout.mode == 0 && layout.version == 0) {
        TPIn_Data record;
        (void)mfReadTextFormat(path, settings, soil, record, path, write);
        return 0;
    }
    auto slot = std::make_unique<TPIn_Data>();
    SectionReadHooks hooks;
    hooks.writePilx = write;
    (void)mfReadSectionFormat(path, layout.mode, layout.version, settings, soil, slot, path, data[0] & 0x80,
                              hooks);
    return 0;
}

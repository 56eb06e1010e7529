/*
 * Tests reading and writing the DIMG borehole-log text held by TPIn_Histogram. WriteDimg appends
 * the log to a TextWriter, and SaveDimgFile and LoadDimgFile go through a file on disk.
 * ParseColumnar reads lines that are already split. A log is three unit lists (layers, SPT-N
 * values, water levels) plus the names and colours of the figures' colour classes. The helpers
 * build a column the way the editor leaves it, write it and decode the bytes back into lines for
 * comparison. Later tests cut, damage or re-encode saved files to pin down what a failed read
 * keeps and which line it reports.
 */
#include "core/soil/DimgText.h"
#include "core/soil/PInHistogram.h"

#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/TextFile.h"
#include "support/UserFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Sets only the fields the DIMG text touches: id, kind, name and colour.
TPIn_Figure figure(int id, int kind, const QString& name, int colour = 0)
{
    TPIn_Figure f;
    f.id = id;
    f.kind = kind;
    f.name = name;
    f.colour = colour;
    return f;
}

// Decodes the writer's bytes, falling back to UTF-8, and splits them into lines, so tests compare
// text instead of raw bytes and line endings.
QStringList linesOf(const TextWriter& writer)
{
    QString text;
    EXPECT_TRUE(decodeText(writer.bytes(), TextFallback::Utf8, &text));
    return splitLines(text);
}

// Takes a non-const column because writing changes it: a class name is cut at its first comma in
// memory as well (see FileRoundTrip).
QStringList written(TPIn_Histogram& h)
{
    TextWriter writer;
    EXPECT_TRUE(h.WriteDimg(&writer));
    return linesOf(writer);
}

// ASSERT inside a void helper only returns from the helper, so a failed open ends the write but
// not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Depth and value are whole centimetres; every other field keeps its default.
TPIn_HGUnit entry(int depth, int value)
{
    TPIn_HGUnit u;
    u.depth = depth;
    u.value = value;
    return u;
}

// A column the way the editor leaves it: flags set, texts as edited.
TPIn_Histogram sampleColumn()
{
    TPIn_Histogram h;
    // The figures cover a base soil that is never written, a class name with a comma to be cut,
    // and a PPT class with an empty name.
    h.figures = {figure(5, TPIn_Figure::BaseSoil, QStringLiteral("Sand")),
                 figure(1000, TPIn_Figure::ColourClass, QStringLiteral("Red class"), 0x0000FF),
                 figure(1003, TPIn_Figure::ColourClass, QStringLiteral("Blue, dark"), 0xFF0000),
                 figure(1010, TPIn_Figure::PptColourClass, QStringLiteral("Loose"), 0x00FF00),
                 figure(1015, TPIn_Figure::PptColourClass, QString(), 123)};
    h.blocks[0].columnKind = 0;
    // Metres are stored as centimetres: 0.0–1.2 m becomes depth 0 and value 120, as FileRoundTrip
    // reads back.
    TPIn_Histogram::AddHGUnit(h.Layers(), 0.0, 1.2, 2, 3, 5, QStringLiteral("Fill"), true);
    // Admixture and quality ids of -1 are written and read back unchanged.
    TPIn_Histogram::AddHGUnit(h.Layers(), 1.2, 3.5, -1, -1, 5, QString(), true);
    QStringList many;
    // 120 lines push the K counter past two digits, and each line has a comma that must not split
    // it.
    for (int i = 1; i <= 120; ++i)
        many << QStringLiteral("line %1, with comma").arg(i);
    h.Layers()[1].descriptionLines = many;
    // An empty middle line and non-ASCII text must both survive the round trip.
    h.Layers()[1].commentLines = {QStringLiteral("wet, soft"), QString(), QStringLiteral("東京 sample")};
    // Setting the flag lets the round trip show that the reader clears it.
    h.Layers()[1].marked = 1;
    TPIn_Histogram::AddHGUnit(h.NValues(), 2.0, 12, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(h.NValues(), 3.0, TPIn_Histogram::kNotPenetrated, 0, 0, 0, QString(), false);
    TPIn_Histogram::AddHGUnit(h.WaterLevels(), 1.75, 0, 0, 0, 0, QString(), true);
    // An entry outside the three log lists, which the written text never carries.
    h.blocks[2].second.push_back(entry(12000, 450));
    return h;
}

} // namespace

TEST(Dimg, WritesTheDocumentedLineSequence)
{
    TPIn_Histogram h;
    h.figures = {figure(1001, TPIn_Figure::ColourClass, QStringLiteral("Clay"), 255),
                 figure(1002, TPIn_Figure::BaseSoil, QStringLiteral("not a class")),
                 figure(1000, TPIn_Figure::ColourClass, QStringLiteral("Sand"), 65280),
                 figure(1012, TPIn_Figure::PptColourClass, QStringLiteral("Dense"), -1)};
    TPIn_HGUnit layer = entry(120, 350);
    layer.admixtureId = -1;
    layer.qualityId = -1;
    layer.baseId = 5;
    layer.descriptionLines = {QStringLiteral("Silt"), QStringLiteral("grey")};
    h.Layers().push_back(layer);
    h.NValues().push_back(entry(200, 12));

    // Each list section starts with a header comment and a D line holding the section number and
    // the entry count. A layer line is depth, value, admixture, quality and base. Its K lines are
    // numbered from 01 and close with KEND, then CEND closes the layer. Colour classes are sorted
    // by id (1000 before 1001 although added the other way round), the base soil is left out, and
    // a colour of -1 is written as it stands. The second field of DC and DPC is 6 whatever the
    // number of classes that follow.
    const QStringList want = {
        "//DIMG FILE VER0.0",
        "//柱状図",
        "D1,1",
        "120,350,-1,-1,5",
        "K01,Silt",
        "K02,grey",
        "KEND",
        "CEND",
        "//N値データ",
        "D2,1",
        "200,12",
        "//水位データ",
        "D3,0",
        "//COLOR CLASS",
        "DC,6",
        "1000,65280,Sand",
        "1001,255,Clay",
        "//COLOR PPT CLASS",
        "DPC,6",
        "1012,-1,Dense",
    };
    EXPECT_EQ(written(h), want);

    // Into a writer that already holds a file's lines: appended, nothing else.
    TextWriter writer;
    // WriteDimg appends after what the writer already holds and adds nothing before its own lines.
    writer.writeLine("[COLUMNAR START]");
    h.WriteDimg(&writer);
    const QStringList lines = linesOf(writer);
    EXPECT_EQ(lines.first(), QStringLiteral("[COLUMNAR START]"));
    EXPECT_EQ(lines.mid(1), want);

    // A null writer is accepted and reported as success.
    EXPECT_TRUE(h.WriteDimg(nullptr));
}

TEST(Dimg, SplitsDescriptionsAtCarriageReturns)
{
    struct Case {
        QStringList description;
        QStringList want;
    };
    // Description entries split at CR LF and also at a lone CR, so "A\r\r\nB" gives an empty
    // middle line, while a lone LF is dropped ("A\nB" gives "AB"). Empty lines at the end are
    // dropped but an empty line between two others stays, and an empty description writes only
    // KEND.
    const Case cases[] = {
        {{}, {"KEND"}},
        {{""}, {"KEND"}},
        {{"A\r\nB"}, {"K01,A", "K02,B", "KEND"}},
        {{"A\r\r\nB"}, {"K01,A", "K02,", "K03,B", "KEND"}},
        {{"A\nB"}, {"K01,AB", "KEND"}},
        {{"A\r\n"}, {"K01,A", "KEND"}},
        {{"A", "", "B"}, {"K01,A", "K02,", "K03,B", "KEND"}},
        {{"A", ""}, {"K01,A", "KEND"}},
    };
    for (const Case& c : cases) {
        TPIn_Histogram h;
        TPIn_HGUnit layer = entry(0, 100);
        layer.descriptionLines = c.description;
        h.Layers().push_back(layer);
        const QStringList lines = written(h);
        // The window runs from the line after the layer's number line through KEND.
        const qsizetype from = lines.indexOf(QStringLiteral("0,100,0,0,0")) + 1;
        const qsizetype to = lines.indexOf(QStringLiteral("KEND"));
        EXPECT_EQ(lines.mid(from, to - from + 1), c.want) << c.description.join('|').toStdString();
    }

    // Long lines are written whole; counters grow past two digits.
    TPIn_Histogram h;
    TPIn_HGUnit layer = entry(0, 100);
    // A 5000-character comment must come out as one C01 line, not wrapped.
    layer.commentLines = {QString(5000, QLatin1Char('x'))};
    for (int i = 0; i < 100; ++i)
        layer.descriptionLines << QString::number(i);
    h.Layers().push_back(layer);
    const QStringList lines = written(h);
    // Counters are padded to two digits and grow to three: the ninth line, "8", is K09 and the
    // hundredth, "99", is K100.
    EXPECT_TRUE(lines.contains(QStringLiteral("K100,99")));
    EXPECT_TRUE(lines.contains(QStringLiteral("K09,8")));
    EXPECT_TRUE(lines.contains(QStringLiteral("C01,") + QString(5000, QLatin1Char('x'))));
}

TEST(Dimg, FileRoundTrip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.dps");
    // The file already exists so that saving must replace it, not append to it.
    writeBytes(path, "old contents");
    TPIn_Histogram original = sampleColumn();
    QString error;
    ASSERT_TRUE(original.SaveDimgFile(path, &error)) << error.toStdString();

    const QByteArray bytes = readBytes(path);
    // No byte-order mark comes before the version line.
    EXPECT_TRUE(bytes.startsWith("//DIMG FILE VER0.0\r\n//"));        // no byte-order mark
    EXPECT_TRUE(bytes.endsWith("1010,65280,Loose\r\n1015,123,\r\n")); // an empty name leaves a trailing comma
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));                // every line ends with CR LF
    // Writing cut the name at its comma in memory as well as in the file.
    EXPECT_EQ(original.figures[2].name, QStringLiteral("Blue"));

    // The reader fills block 0 and the colours of figures the column already has.
    TPIn_Histogram loaded;
    // Reading sets colours and names by id on figures the column already holds, so these
    // placeholder names should be replaced; 1015's empty name in the file must leave "kept".
    loaded.figures = {figure(1000, TPIn_Figure::ColourClass, QStringLiteral("x")),
                      figure(1003, TPIn_Figure::ColourClass, QStringLiteral("y")),
                      figure(1010, TPIn_Figure::PptColourClass, QStringLiteral("z")),
                      figure(1015, TPIn_Figure::PptColourClass, QStringLiteral("kept"))};
    // This block is not part of the log, so its entry must survive the load.
    loaded.blocks[1].second.push_back(entry(5, 5));
    // An existing layer must be replaced, not kept in front of the layers read.
    TPIn_Histogram::AddHGUnit(loaded.Layers(), 9, 10, 0, 0, 0, QStringLiteral("replaced"), true);
    ASSERT_TRUE(loaded.LoadDimgFile(path, &error)) << error.toStdString();
    // A UTF-8 file is read directly, with no "_cnv" copy beside it.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("log_cnv.dps")));

    ASSERT_EQ(loaded.Layers().size(), 2u);
    const TPIn_HGUnit& fill = loaded.Layers()[0];
    // Value holds the bottom in centimetres: the 0–1.2 m layer reads as depth 0 and value 120, and
    // the 1.2–3.5 m layer as depth 120 and value 350.
    EXPECT_EQ(fill.depth, 0);
    EXPECT_EQ(fill.value, 120);
    EXPECT_EQ(fill.admixtureId, 2);
    EXPECT_EQ(fill.qualityId, 3);
    EXPECT_EQ(fill.baseId, 5);
    EXPECT_EQ(fill.descriptionLines, QStringList{QStringLiteral("Fill")});
    EXPECT_TRUE(fill.commentLines.isEmpty());
    const TPIn_HGUnit& deep = loaded.Layers()[1];
    EXPECT_EQ(deep.depth, 120);
    EXPECT_EQ(deep.value, 350);
    EXPECT_EQ(deep.descriptionLines, original.Layers()[1].descriptionLines); // all 120, commas included
    EXPECT_EQ(deep.commentLines, original.Layers()[1].commentLines);
    // The editor's marked and current flags are not stored in the file, so every unit read starts
    // cleared.
    for (const HGUnitList* list : {&loaded.Layers(), &loaded.NValues(), &loaded.WaterLevels()}) {
        for (const TPIn_HGUnit& u : *list)
            EXPECT_TRUE(u.marked == 0 && u.current == 0);
    }
    EXPECT_EQ(loaded.blocks[0].columnKind, 0);

    ASSERT_EQ(loaded.NValues().size(), 2u);
    EXPECT_EQ(loaded.NValues()[0].depth, 200);
    EXPECT_EQ(loaded.NValues()[0].value, 12);
    EXPECT_EQ(loaded.NValues()[1].value, TPIn_Histogram::kNotPenetrated);
    ASSERT_EQ(loaded.WaterLevels().size(), 1u);
    // The 1.75 m water level comes back as depth 175.
    EXPECT_EQ(loaded.WaterLevels()[0].depth, 175);
    EXPECT_EQ(loaded.WaterLevels()[0].value, 0);

    EXPECT_EQ(loaded.figures[0].colour, 0x0000FF);
    EXPECT_EQ(loaded.figures[0].name, QStringLiteral("Red class"));
    // Class 1003 reads back as "Blue" because the file only ever held the name cut at its comma.
    EXPECT_EQ(loaded.figures[1].name, QStringLiteral("Blue"));
    EXPECT_EQ(loaded.figures[2].colour, 0x00FF00);
    EXPECT_EQ(loaded.figures[3].colour, 123);
    EXPECT_EQ(loaded.figures[3].name, QStringLiteral("kept")); // an empty name leaves the old one
    EXPECT_EQ(loaded.blocks[1].second.size(), 1u);             // estimates are not part of the log

    // What is read writes back to the same text.
    TPIn_Histogram again = loaded;
    // The loaded figures keep "kept" where the original has an empty name, so the original figures
    // are used to make the two writes comparable.
    again.figures = original.figures;
    EXPECT_EQ(written(again), written(original));
}

TEST(Dimg, ColumnarSectionRoundTripAndReset)
{
    // ParseColumnar takes the writer's own lines, header comments included.
    TPIn_Histogram original = sampleColumn();
    const QStringList lines = written(original);

    TPIn_Histogram h;
    h.figures = original.figures;
    // The column kind, an extra water level and an entry in block 4 are set first, to show what
    // parsing replaces and what it leaves.
    h.blocks[0].columnKind = 12;
    h.WaterLevels().push_back(entry(1, 0));
    h.blocks[4].first.push_back(entry(7, 7));
    ASSERT_TRUE(h.ParseColumnar(lines));
    EXPECT_EQ(h.Layers().size(), 2u);
    EXPECT_EQ(h.WaterLevels().size(), 1u);
    EXPECT_EQ(h.WaterLevels()[0].depth, 175);
    // The column kind is set again from the layers read, here from 12 back to 0.
    EXPECT_EQ(h.blocks[0].columnKind, 0);
    // Block 4 lies outside the log and keeps its entry.
    EXPECT_EQ(h.blocks[4].first.size(), 1u);

    // An empty section empties the log.
    ASSERT_TRUE(h.ParseColumnar({}));
    EXPECT_TRUE(h.Layers().empty() && h.NValues().empty() && h.WaterLevels().empty());
    EXPECT_EQ(h.blocks[0].columnKind, -1);
    EXPECT_EQ(h.figures.size(), original.figures.size());
}

TEST(Dimg, LineGrammar)
{
    TPIn_Histogram h;
    h.figures = {figure(1000, TPIn_Figure::ColourClass, QStringLiteral("a")),
                 figure(1001, TPIn_Figure::ColourClass, QStringLiteral("b")),
                 figure(1011, TPIn_Figure::PptColourClass, QStringLiteral("c")),
                 figure(1001, TPIn_Figure::PptColourClass, QStringLiteral("d"))};
    // Lines before the first D line are ignored, and fields are trimmed of spaces. A K line keeps
    // everything after its first comma, and a bare "K" is an empty line. Missing fields keep the
    // previous layer's numbers, and extra fields are ignored. A layer with no CEND is never added,
    // a D line with no count still opens its section, and a blank line adds nothing. In DC lines
    // anything after the name is dropped.
    const QStringList lines = {
        "stray line before any section",
        "500,600",
        "D1,7", // counts need not agree
        " 100 , 200 , 4 , 5 , -3 ",
        "K01,x,y,z",
        "K",
        "KEND",
        "CEND",
        "200,300,0,0,3,99,extra", // the last layer line decides the column kind
        "DX,1",                   // unknown sections change nothing
        "CEND",                   // numbers carry over to the next layer
        "300,400",                // fields the line lacks keep their values
        "C01,only a comment",
        "CEND",
        "400,500,0,0,1",
        "K01,never finished", // no CEND: not appended
        "D2,0",
        "250,7,1,1,1",
        "D3",
        "150",
        "", // a blank line appends nothing
        "DC,6",
        "1001,16711680,blue,ignored",
        "1011,1,wrong kind",
        "10000,5,long id read as its first four digits",
        "DPC,6",
        "1011,42,ppt",
    };
    ASSERT_TRUE(h.ParseColumnar(lines));
    ASSERT_EQ(h.Layers().size(), 3u);
    const TPIn_HGUnit& first = h.Layers()[0];
    EXPECT_EQ(first.depth, 100);
    EXPECT_EQ(first.value, 200);
    EXPECT_EQ(first.admixtureId, 4);
    EXPECT_EQ(first.qualityId, 5);
    // Base -3 reads as 1003, and the colour case below reads -6 as 1000.
    EXPECT_EQ(first.baseId, 1003);
    EXPECT_EQ(first.descriptionLines, (QStringList{"x,y,z", ""}));
    EXPECT_EQ(h.Layers()[1].depth, 200);
    // The second layer took base 3 and set the column kind back to 0.
    EXPECT_EQ(h.Layers()[1].baseId, 3);
    EXPECT_TRUE(h.Layers()[1].descriptionLines.isEmpty());
    EXPECT_EQ(h.Layers()[2].depth, 300);
    EXPECT_EQ(h.Layers()[2].value, 400);
    // "300,400" has no base of its own, so it keeps the 3 carried over from the line before.
    EXPECT_EQ(h.Layers()[2].baseId, 3);
    EXPECT_EQ(h.Layers()[2].commentLines, QStringList{"only a comment"});
    EXPECT_EQ(h.blocks[0].columnKind, 0);

    ASSERT_EQ(h.NValues().size(), 1u);
    EXPECT_EQ(h.NValues()[0].depth, 250);
    EXPECT_EQ(h.NValues()[0].value, 7);
    ASSERT_EQ(h.WaterLevels().size(), 1u);
    EXPECT_EQ(h.WaterLevels()[0].depth, 150);

    // The five-digit id 10000 is taken as 1000, so class 1000 gets colour 5 and the long name.
    EXPECT_EQ(h.figures[0].colour, 5);
    EXPECT_EQ(h.figures[0].name, QStringLiteral("long id read as its first four digits"));
    // Of "1001,16711680,blue,ignored", only the first three fields are used.
    EXPECT_EQ(h.figures[1].colour, 16711680);
    EXPECT_EQ(h.figures[1].name, QStringLiteral("blue"));
    EXPECT_EQ(h.figures[2].colour, 42);
    // DC lines only touch ColourClass figures, so the PPT class with the same id 1001 keeps "d",
    // and "1011,1" in the DC section changes nothing.
    EXPECT_EQ(h.figures[3].name, QStringLiteral("d"));

    // A negative colour-class base id from older logs makes a colour-coded log.
    TPIn_Histogram colour;
    // A single layer with base -6 reads as 1000 and makes column kind 12.
    ASSERT_TRUE(colour.ParseColumnar({"D1,1", "0,100,0,0,-6", "CEND"}));
    EXPECT_EQ(colour.Layers()[0].baseId, 1000);
    EXPECT_EQ(colour.blocks[0].columnKind, 12);
}

TEST(Dimg, DamagedLinesFailAndKeepWhatWasRead)
{
    struct Case {
        QStringList lines;
        std::size_t layers, nValues, waterLevels;
    };
    // Reading stops at the first bad line, returns false with an error, and keeps only the layers
    // finished before that line. Each case fails for a different reason: a letter inside a number,
    // an empty field, "--", base -7, an N value too large to read, a water depth of "1.5", a
    // three-digit class id, and a colour that is not a number.
    const Case cases[] = {
        {{"D1,2", "0,100,0,0,1", "CEND", "100,2x0,0,0,1", "CEND"}, 1, 0, 0},
        {{"D1,1", "0,,100,0,0,1", "CEND"}, 0, 0, 0}, // an empty field is not read as zero
        {{"D1,1", "0,100,0,0,--", "CEND"}, 0, 0, 0},
        // Only -6..-1 name the colour classes of older logs.
        {{"D1,2", "0,100,0,0,-1", "CEND", "100,200,0,0,-7", "CEND"}, 1, 0, 0},
        {{"D2,3", "100,5", "200,9999999999", "300,5"}, 0, 1, 0},
        {{"D2,1", "100,5", "D3,2", "120", "1.5"}, 0, 1, 1},
        {{"D1,1", "0,100,0,0,1", "CEND", "DC,6", "100,255,three digit id"}, 1, 0, 0},
        {{"D1,1", "0,100,0,0,1", "CEND", "DC,6", "1000,red,name"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        TPIn_Histogram h;
        h.figures = {figure(1000, TPIn_Figure::ColourClass, QStringLiteral("a"))};
        QString error;
        EXPECT_FALSE(h.ParseColumnar(c.lines, &error)) << c.lines.join('|').toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(h.Layers().size(), c.layers) << c.lines.join('|').toStdString();
        EXPECT_EQ(h.NValues().size(), c.nValues) << c.lines.join('|').toStdString();
        EXPECT_EQ(h.WaterLevels().size(), c.waterLevels) << c.lines.join('|').toStdString();
    }
}

TEST(Dimg, DamagedOrMissingFiles)
{
    QTemporaryDir dir;
    TPIn_Histogram h = sampleColumn();
    const TPIn_Histogram before = h;
    QString error;

    // A missing file changes nothing.
    EXPECT_FALSE(h.LoadDimgFile(dir.filePath("missing.dps"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(h.Layers().size(), before.Layers().size());
    EXPECT_EQ(h.NValues().size(), before.NValues().size());

    // A file cut off in the middle of a number line: the log up to there.
    TPIn_Histogram source = sampleColumn();
    const QString full = dir.filePath("full.dps");
    ASSERT_TRUE(source.SaveDimgFile(full));
    QByteArray bytes = readBytes(full);
    // The cut falls before the first N value and "2x" is added, so the layers are read but no N
    // value is kept.
    const qsizetype cut = bytes.indexOf("200,12\r\n");
    ASSERT_GT(cut, 0);
    const QString truncated = dir.filePath("truncated.dps");
    writeBytes(truncated, bytes.left(cut) + "2x");
    EXPECT_FALSE(h.LoadDimgFile(truncated, &error));
    EXPECT_EQ(h.Layers().size(), 2u);
    EXPECT_TRUE(h.NValues().empty());

    // Cut inside a layer: the unfinished layer is dropped, and the file is
    // not taken for whole.
    const qsizetype inLayer = bytes.indexOf("K50,");
    // The cut falls at the start of a line, yet the read still fails: the layer then being read is
    // dropped and only the first remains.
    writeBytes(truncated, bytes.left(inLayer));
    EXPECT_FALSE(h.LoadDimgFile(truncated, &error));
    EXPECT_EQ(h.Layers().size(), 1u);

    // Bytes that are neither UTF-8 nor code page 932: a failure, log kept.
    const QString binary = dir.filePath("binary.dps");
    // These bytes decode neither as UTF-8 nor as code page 932, so the read fails and the column
    // keeps its two layers.
    writeBytes(binary, QByteArray("\x82\x0a\xff\xfe\x81", 5));
    TPIn_Histogram kept = sampleColumn();
    EXPECT_FALSE(kept.LoadDimgFile(binary, &error));
    EXPECT_EQ(kept.Layers().size(), 2u);

    // Saving into a folder that does not exist fails and says so.
    error.clear();
    // The folder does not exist, so saving fails and must fill in the error.
    EXPECT_FALSE(source.SaveDimgFile(dir.filePath("no/such/folder/x.dps"), &error));
    EXPECT_FALSE(error.isEmpty());
}

// A file that ends before the writer's last line (a copy broken off, a full
// disk) is damaged: the reader keeps what it read, never a number cut in
// two, and tells the line where reading stopped.
TEST(Dimg, AFileCutShortFailsWithTheLineWhereReadingStopped)
{
    QTemporaryDir dir;
    TPIn_Histogram source = sampleColumn();
    const QString full = dir.filePath("full.dps");
    ASSERT_TRUE(source.SaveDimgFile(full));
    const QByteArray bytes = readBytes(full);
    const qsizetype nValue = bytes.indexOf("200,12\r\n");
    ASSERT_GT(nValue, 0);

    struct Cut {
        const char* where;
        qsizetype size;
        std::size_t layers;
        std::size_t nValues;
        std::size_t waterLevels;
    };
    const Cut cuts[] = {
        // "20" of "200,12" would be an SPT-N value at 0.2 m.
        {"inside a number", nValue + 2, 2, 0, 0},
        {"inside a description line", bytes.indexOf("K50,") + 6, 1, 0, 0},
        {"at a line end inside a layer", bytes.indexOf("K50,"), 1, 0, 0},
        {"at a line end inside the SPT-N values", bytes.indexOf("300,99999"), 2, 1, 0},
        {"before the water levels", bytes.indexOf("//水位データ"), 2, 2, 0},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.where);
        ASSERT_GT(c.size, 0);
        const QByteArray kept = bytes.left(c.size);
        const bool insideLine = !kept.endsWith('\n');
        // The expected line is the count of whole lines kept, plus one when the cut falls inside a
        // line. A cut at a line end therefore reports the last whole line, and a cut inside a line
        // reports that partial line.
        const int line = static_cast<int>(kept.count('\n')) + (insideLine ? 1 : 0);
        const QString path = dir.filePath("cut.dps");
        writeBytes(path, kept);
        // Each read starts from a full sample column, so the counts show what the cut file
        // replaced.
        TPIn_Histogram h = sampleColumn();
        QString error;
        int stopped = -1;
        EXPECT_FALSE(h.LoadDimgFile(path, &error, &stopped));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(stopped, line) << error.toStdString();
        EXPECT_EQ(h.Layers().size(), c.layers);
        EXPECT_EQ(h.NValues().size(), c.nValues);
        EXPECT_EQ(h.WaterLevels().size(), c.waterLevels);
    }

    // The whole file, and a damaged line, for comparison.
    TPIn_Histogram whole;
    int stopped = -1;
    EXPECT_TRUE(whole.LoadDimgFile(full, nullptr, &stopped));
    EXPECT_EQ(stopped, 0);
    const QString bad = dir.filePath("bad.dps");
    QByteArray damaged = bytes;
    // The damaged text has the same length as "200,12", so offsets after it do not move; the
    // reported line is that N-value line, counted from 1.
    damaged.replace(nValue, 6, "2x0,12");
    writeBytes(bad, damaged);
    EXPECT_FALSE(whole.LoadDimgFile(bad, nullptr, &stopped));
    EXPECT_EQ(stopped, bytes.left(nValue).count('\n') + 1);
    EXPECT_EQ(whole.NValues().size(), 0u);

    // A file that cannot be opened reached no line.
    EXPECT_FALSE(whole.LoadDimgFile(dir.filePath("missing.dps"), nullptr, &stopped));
    EXPECT_EQ(stopped, 0);

    // A file of colour classes alone holds none of the three sections and is whole.
    const QString classes = dir.filePath("classes.dps");
    // A file holding only colour classes reads as whole, and renames class 1000, the sample's
    // second figure.
    writeBytes(classes, "//DIMG FILE VER0.0\r\n//COLOR CLASS\r\nDC,6\r\n1000,65535,Beach sand\r\n");
    TPIn_Histogram named = sampleColumn();
    EXPECT_TRUE(named.LoadDimgFile(classes, nullptr, &stopped));
    EXPECT_EQ(named.figures[1].name, QStringLiteral("Beach sand"));
}

TEST(Dimg, RandomDamageNeverCrashes)
{
    QTemporaryDir dir;
    TPIn_Histogram source = sampleColumn();
    TextWriter writer;
    source.WriteDimg(&writer);
    const QByteArray clean = writer.bytes();
    // The fixed seed makes every run damage the bytes the same way, so a crash can be reproduced.
    QRandomGenerator random(1234);
    const QString path = dir.filePath("fuzz.dps");
    for (int round = 0; round < 300; ++round) {
        // Each round cuts the text to a random length, whole text included, then overwrites
        // between 0 and 5 random bytes.
        QByteArray bytes = clean.left(random.bounded(static_cast<int>(clean.size()) + 1));
        const int flips = random.bounded(6);
        for (int i = 0; i < flips && !bytes.isEmpty(); ++i)
            bytes[random.bounded(static_cast<int>(bytes.size()))] = static_cast<char>(random.bounded(256));
        writeBytes(path, bytes);
        TPIn_Histogram h = sampleColumn();
        // Damaged input may fail to read; it must never crash.
        static_cast<void>(h.LoadDimgFile(path));
        QString text = QString::fromUtf8(bytes);
        static_cast<void>(h.ParseColumnar(splitLines(text)));
    }
}

TEST(Dimg, LegacyCodePageFileIsReadThroughConvertedCopy)
{
    QTemporaryDir dir;
    const QString legacyText = QStringLiteral(
        "//柱状図\r\nD1,1\r\n100,250,-1,-1,3\r\nK01,砂質シルト\r\nK02,①含む\r\nKEND\r\nC01,～湿潤\r\nCEND\r\n"
        "D2,1\r\n150,8\r\nD3,1\r\n90\r\n");
    // Assert that the text encodes to code page 932 before using it as the file's contents.
    const auto encoded = encodeCp932(legacyText);
    ASSERT_TRUE(encoded.has_value());

    auto check = [](const TPIn_Histogram& h) {
        ASSERT_EQ(h.Layers().size(), 1u);
        EXPECT_EQ(h.Layers()[0].descriptionLines, (QStringList{"砂質シルト", "①含む"}));
        EXPECT_EQ(h.Layers()[0].commentLines, QStringList{"～湿潤"});
        EXPECT_EQ(h.Layers()[0].value, 250);
        ASSERT_EQ(h.NValues().size(), 1u);
        EXPECT_EQ(h.NValues()[0].value, 8);
        ASSERT_EQ(h.WaterLevels().size(), 1u);
        EXPECT_EQ(h.WaterLevels()[0].depth, 90);
    };

    // A code page 932 file is read through a converted copy named with "_cnv" before the
    // extension, and the original bytes stay as they were.
    const QString dps = dir.filePath("b.dps");
    writeBytes(dps, *encoded);
    TPIn_Histogram h;
    QString error;
    ASSERT_TRUE(h.LoadDimgFile(dps, &error)) << error.toStdString();
    check(h);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b_cnv.dps")));
    EXPECT_EQ(readBytes(dps), *encoded); // the original stays as it was

    // The default log has no extension: the copy name takes "_cnv" before its last four characters.
    const QString defaultLog = dir.filePath(QString::fromLatin1(kDefaultBoreholeLogName));
    writeBytes(defaultLog, *encoded);
    TPIn_Histogram d;
    ASSERT_TRUE(d.LoadDimgFile(defaultLog, &error)) << error.toStdString();
    check(d);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("536F_cnv696C")));

    // The ASCII mark alone does not make code page 932 bytes UTF-8.
    const QString marked = dir.filePath("marked.dps");
    // An ASCII version line in front of code page 932 bytes is still read through a converted
    // copy.
    writeBytes(marked, "//DIMG FILE VER0.0\r\n" + *encoded);
    TPIn_Histogram m;
    ASSERT_TRUE(m.LoadDimgFile(marked, &error)) << error.toStdString();
    check(m);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("marked_cnv.dps")));

    // A UTF-8 file whose mark follows other text, or names another version, is read directly.
    const QString other = dir.filePath("other.dps");
    // UTF-8 text whose version mark comes after other text, and names another version, is read
    // with no copy.
    writeBytes(other, "\xEF\xBB\xBFxx //DIMG FILE VER2.5\r\n" + legacyText.toUtf8());
    TPIn_Histogram o;
    ASSERT_TRUE(o.LoadDimgFile(other, &error)) << error.toStdString();
    check(o);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("other_cnv.dps")));
}

TEST(Dimg, DefaultLogLivesInTheUserFolder)
{
    ScopedUserFolder user;
    // The default log path is the default file name inside the folder ScopedUserFolder sets up for
    // this test.
    EXPECT_EQ(defaultBoreholeLogPath(), user.filePath("536F696C"));
}

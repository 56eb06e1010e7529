/*
 * Checks the header and column texts of the press-in report against the English catalogue. Column
 * titles carry one, two or three stars for the standard, Brisant and Vantor displays, and the note
 * repeats those stars before the method name. Each header cell's text and alignment come from a
 * record, and from the fixture's settings for the column units and axes.
 */
#include "core/print/PptReportTexts.h"

#include "core/platform/Catalogue.h"
#include "support/PptReportFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>

using namespace talvero;

namespace {

// Passed as the language argument both to catalogueText and to the functions under test, so the
// expected and produced texts come from the same catalogue.
constexpr int kEnglish = 10000;

QString english(int id)
{
    return catalogueText(kEnglish, id);
}

// The text and alignment of a cell; none when the table leaves it out.
std::optional<PptCellText> find(const std::vector<PptCellText>& texts, int cell)
{
    for (const PptCellText& t : texts) {
        if (t.cell == cell)
            return t;
    }
    return std::nullopt;
}

} // namespace

TEST(PptReportTexts, ColumnTitlesCarryTheStarsOfTheirNote)
{
    struct Case {
        int column, mode, valueSel;
        const char* title;
    };
    // The value selector changes the N title to qc in the standard display only; in Brisant and
    // Vantor, selector 1 still gives an N title.
    for (const Case& c : {
             Case{0, kPptStandard, 0, "Press-in Force"},
             Case{1, kPptStandard, 0, "Press-in Time"},
             Case{2, kPptStandard, 0, "*Estimated Soil Classification"},
             Case{3, kPptStandard, 0, "*Estimated N Value"},
             Case{3, kPptStandard, 1, "*Estimated qc Value"},
             Case{0, kPptBrisant, 1, "Press-in Force"},
             Case{1, kPptBrisant, 0, "Torque"},
             Case{2, kPptBrisant, 0, "Press-in Time"},
             Case{3, kPptBrisant, 1, "**Estimated N Value"},
             Case{1, kPptVantor, 0, "Torque"},
             Case{3, kPptVantor, 1, "***Estimated N Value"},
         }) {
        EXPECT_EQ(pptColumnTitle(c.column, c.mode, c.valueSel, kEnglish), QString::fromUtf8(c.title))
            << c.column << " " << c.mode << " " << c.valueSel;
    }
}

TEST(PptReportTexts, NoteNamesTheMethodOfTheDisplay)
{
    TNVOXSetup setup;
    setup.THESIS_NAME = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    // The note is the mode's stars, a space, and the THESIS_NAME entry of that mode. An empty name
    // still leaves the stars and the space.
    EXPECT_EQ(pptNoteText(setup, kPptStandard), QStringLiteral("* one"));
    EXPECT_EQ(pptNoteText(setup, kPptBrisant), QStringLiteral("** two"));
    EXPECT_EQ(pptNoteText(setup, kPptVantor), QStringLiteral("*** three"));
    setup.THESIS_NAME[0].clear();
    EXPECT_EQ(pptNoteText(setup, kPptStandard), QStringLiteral("* "));
}

TEST(PptReportTexts, PileNameAndStartDepth)
{
    const QString japaneseTubular = catalogueText(kLangJapanese, 2522);
    ASSERT_FALSE(japaneseTubular.isEmpty());
    struct Case {
        QString stored;
        int language;
        QString shown;
    };
    // A name that matches text 2522 in any catalogue language is shown in the target language. Any
    // other name, such as "SP-IA", is kept as stored. Every result has a leading space.
    for (const Case& c : {
             Case{english(2522), kLangJapanese, QStringLiteral(" ") + japaneseTubular},
             Case{catalogueText(kLangChinese, 2522), kEnglish, QStringLiteral(" ") + english(2522)},
             Case{japaneseTubular, kEnglish, QStringLiteral(" ") + english(2522)},
             Case{QStringLiteral("SP-IA"), kLangJapanese, QStringLiteral(" SP-IA")},
             Case{QString(), kEnglish, QStringLiteral(" ")},
         }) {
        EXPECT_EQ(pptPileNameText(c.stored, c.language), c.shown) << c.stored.toStdString();
    }

    struct Depth {
        int holeOpeAlt;
        QLocale locale;
        const char* shown;
    };
    // holeOpeAlt is in centimetres and shown in metres, with trailing zeros dropped (200 → "2 m").
    // The locale's decimal separator is used and no group separator appears, so 1234567 reads
    // "12345.67".
    for (const Depth& d : {
             Depth{150, QLocale::c(), " 1.5 m"},
             Depth{200, QLocale::c(), " 2 m"},
             Depth{0, QLocale::c(), " 0 m"},
             Depth{-25, QLocale::c(), " -0.25 m"},
             Depth{1234567, QLocale(QLocale::English), " 12345.67 m"},
             Depth{150, QLocale(QLocale::German), " 1,5 m"},
         }) {
        EXPECT_EQ(pptStartDepthText(d.holeOpeAlt, d.locale), QString::fromUtf8(d.shown)) << d.holeOpeAlt;
    }
}

TEST(PptReportTexts, UnitsAndScalesOfTheColumns)
{
    PptReportFixture f;
    TNVOXSetup& s = f.setup;
    const auto unitOf = [&s](int item) {
        return s.LinesPPT[TNVOXSetup::IndexOfLine(s.LinesPPT, item)]->mUnit->GetLabel();
    };
    struct Unit {
        int column, mode, valueSel, item;
    };
    for (const Unit& u : {
             Unit{0, kPptStandard, 0, 700},
             Unit{1, kPptStandard, 0, 703},
             Unit{2, kPptStandard, 0, 0},
             Unit{3, kPptStandard, 0, 0},
             Unit{3, kPptStandard, 1, 714},
             Unit{0, kPptBrisant, 0, 700},
             Unit{1, kPptBrisant, 0, 701},
             Unit{2, kPptVantor, 0, 704},
             Unit{3, kPptVantor, 1, 0},
         }) {
        // Item 0 stands for an empty unit. In the standard display the class column has none, and
        // so does column 3 unless selector 1 picks item 714.
        EXPECT_EQ(pptUnitText(s, u.column, u.mode, u.valueSel), u.item ? unitOf(u.item) : QString())
            << u.column << " " << u.mode << " " << u.valueSel;
    }
    // A settings record without the lines shows no units.
    TNVOXSetup bare;
    // A default settings record without lines gives an empty unit instead of failing the lookup.
    EXPECT_EQ(pptUnitText(bare, 0, kPptStandard, 0), QString());

    // Force 0..1000 by 20, torque 0..100 by 5, time 0..60000 by 1200
    // tenths (2 minutes), N value 0..50 by 5.
    struct Axis {
        int column, mode;
        PptAxis grid, scale;
    };
    // The grid axis sets the minor lines, and the scale axis sets the labelled steps of the same
    // range. The class column has neither, so both compare equal to a default PptAxis.
    for (const Axis& a : {
             Axis{0, kPptStandard, {true, 0, 1000, 20}, {true, 0, 1000, 100}},
             Axis{1, kPptStandard, {true, 0, 60000, 1200}, {true, 0, 100, 10}},
             Axis{2, kPptStandard, {}, {}},
             Axis{3, kPptStandard, {true, 0, 50, 5}, {true, 0, 50, 5}},
             Axis{1, kPptBrisant, {true, 0, 100, 5}, {true, 0, 100, 25}},
             Axis{2, kPptVantor, {true, 0, 60000, 1200}, {true, 0, 100, 10}},
         }) {
        EXPECT_EQ(pptGridAxis(s, a.column, a.mode), a.grid) << a.column << " " << a.mode;
        EXPECT_EQ(pptScaleAxis(s, a.column, a.mode), a.scale) << a.column << " " << a.mode;
    }
    // The N scale steps twice as wide from a range of 60 on.
    s.XSc_Sp = 10;
    EXPECT_EQ(pptScaleAxis(s, 3, kPptBrisant), (PptAxis{true, 0, 50, 10}));
    s.XEn_Sp = 60;
    EXPECT_EQ(pptScaleAxis(s, 3, kPptBrisant), (PptAxis{true, 0, 60, 20}));
    // A step of 12000 tenths labels minutes 0 and 100 only.
    s.XSc_PT = 12000;
    EXPECT_EQ(pptScaleAxis(s, 1, kPptStandard), (PptAxis{true, 0, 100, 100}));
}

TEST(PptReportTexts, HeaderTableOfARecord)
{
    PptReportFixture f;
    f.setup.PptMode = kPptStandard;
    f.setup.PptDisplaySwitch = 1;
    const std::vector<PptCellText> texts = pptHeaderTexts(f.source(), QLocale::c());
    const QDateTime start(QDate(2023, 3, 15), QTime(12, 0));
    // The whole vector is compared, so the order is checked too: label cells with alignment 2
    // first, then value cells with alignment 0, each value led by a space.
    const std::vector<PptCellText> expected{
        {0, english(2510), 2},
        {2, english(2514), 2},
        {4, english(2511), 2},
        {6, english(2907), 2},
        {8, english(2908), 2},
        {10, english(2901), 2},
        {12, english(2905), 2},
        {14, english(2910), 2},
        {16, english(2915), 2},
        {18, english(2513), 2},
        {20, english(2516), 2},
        {22, english(2700), 2},
        {23, english(2344), 2},
        {24, QStringLiteral("*") + english(6014), 2},
        {25, QStringLiteral("*") + english(6023), 2},
        {1, QStringLiteral(" Harbour wall"), 0},
        {3, QStringLiteral(" Ito"), 0},
        {5, QStringLiteral(" T-7"), 0},
        {11, QStringLiteral(" Unit 4"), 0},
        {17, QStringLiteral(" Standard"), 0},
        {19, QStringLiteral(" ") + f.setup.PileName, 0},
        {21, QStringLiteral(" 1.5 m"), 0},
        {7, QStringLiteral(" ") + QLocale::c().toString(start.date(), QLocale::ShortFormat), 0},
        {9, QStringLiteral(" 12:00:00"), 0},
        {13, QString::fromUtf8(" 35ﾟ30'00.000\"N"), 0},
        {15, QString::fromUtf8(" 139ﾟ15'00.000\"W"), 0},
    };
    EXPECT_EQ(texts, expected);
}

TEST(PptReportTexts, HeaderWithoutRecordOrPosition)
{
    PptReportFixture f;
    PptReportSource s = f.source(false);
    std::vector<PptCellText> texts = pptHeaderTexts(s, QLocale::c());
    // Without a record, the date and time cells stay empty but keep the label alignment 2.
    // Latitude and longitude show catalogue text 2906.
    EXPECT_EQ(find(texts, 7), (PptCellText{7, QString(), 2}));
    EXPECT_EQ(find(texts, 9), (PptCellText{9, QString(), 2}));
    EXPECT_EQ(find(texts, 13), (PptCellText{13, QStringLiteral(" ") + english(2906), 0}));
    EXPECT_EQ(find(texts, 15), (PptCellText{15, QStringLiteral(" ") + english(2906), 0}));

    s.hideLatLon = true;
    s.record = f.record.get();
    texts = pptHeaderTexts(s, QLocale::c());
    // hideLatLon drops the position labels and values, cells 12 to 15, from the table. That leaves
    // 22 of the 26 cells, while the weather cell 16 remains.
    for (int cell : {12, 13, 14, 15})
        EXPECT_FALSE(find(texts, cell)) << cell;
    EXPECT_TRUE(find(texts, 16));
    EXPECT_EQ(texts.size(), 22u);
}

TEST(PptReportTexts, SizesComeFromTheFittedCells)
{
    ReportCells cells = pptReportCells();
    fitCellsToMargins(cells, {7, 7, 7, 10}, {}, kCentreNone);
    // Both sizes are worked out from the cells after fitting to the 7, 7, 7, 10 margins, so
    // changing the margins may change them.
    EXPECT_EQ(pptHeaderTextSize(cells), 12);
    EXPECT_EQ(pptColumnTextSize(cells, 0), 12);
}

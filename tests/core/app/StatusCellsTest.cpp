/*
 * Tests what the machine-status panel shows. statusSelection picks the id lists that suit the
 * press-in mode, and statusCaptions and statusValues fill the caption, unit and value of each of
 * the kStatusRows rows. The tests also cover the posture picture, the three mode boxes, the lit
 * mode row, the operation-mode names and the screen title. The fixture builds the English
 * current-value and set-value lists from the default setup's master item lists and loads the
 * default mode names. Each test then writes codes and value texts straight into those lists. In
 * the set list, set[0] carries the press-in mode and set[1] to set[3] the three mode numbers.
 */
#include "core/app/StatusCells.h"

#include "core/app/OpeModeNames.h"
#include "core/app/StatusTables.h"
#include "core/platform/Catalogue.h"
#include "core/settings/NVOXSetup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// The lists as the panel builds them, in English, with every value written
// the way the live decoding writes it: "v" and the position.
class StatusCellsTest : public ::testing::Test {
protected:
    // SetDefault has to run first, because both lists are built from its NowItems and SetItems.
    void SetUp() override
    {
        setup.SetDefault(0);
        buildNowSts(now, kLangEnglish, setup.NowItems);
        buildSetSts(set, kLangEnglish, setup.SetItems);
        names.defaultOpeNames();
    }

    // Gives each value a distinct text, so a value in the wrong row is caught. set[0] is skipped
    // because it holds the press-in mode, which setPressInMode writes.
    void writeValues()
    {
        for (std::size_t i = 0; i < now.size(); ++i)
            now[i].ValueText = QStringLiteral("v%1").arg(i);
        for (std::size_t i = 1; i < set.size(); ++i)
            set[i].ValueText = QStringLiteral("s%1").arg(i);
    }

    // Codes 0 to 7 take catalogue entry 5744 plus the code. Any other code takes the text ERROR,
    // as in the ItemChoicePerPressInMode table.
    void setPressInMode(int code)
    {
        set[0].Code = code;
        set[0].ValueText =
            code >= 0 && code <= 7 ? catalogueText(kLangEnglish, 5744 + code) : QStringLiteral("ERROR");
    }

    // Returns the first item with the id, or a shared sentinel with id -2 and the caption <no
    // item>. A missing id therefore shows up as a failed comparison with a readable caption.
    static const TSts_Data& itemOf(const StatusList& list, int id)
    {
        for (const TSts_Data& item : list) {
            if (item.ItemId == id)
                return item;
        }
        static const TSts_Data none(QStringLiteral("<no item>"), QString(), -2);
        return none;
    }

    TNVOXSetup setup;
    StatusList now;
    StatusList set;
    OpeModeNames names;
};

TEST_F(StatusCellsTest, ItemChoicePerPressInMode)
{
    // Each of the four kinds gets a one-id list of its own on both screens, so the single id
    // returned identifies which list was chosen.
    setup.NS_Now = {500};
    setup.NS_J_Now = {501};
    setup.NS_A_Now = {502};
    setup.NS_V_Now = {503};
    setup.NS_Set = {401};
    setup.NS_J_Set = {402};
    setup.NS_A_Set = {403};
    setup.NS_V_Set = {510};
    struct Case {
        const char* valueText;
        int code;
        StatusListKind kind;
        int nowId;
        int setId;
    };
    // Codes 4 to 7 pick the same kind as 0 to 3. Code 8, negative codes, the ERROR text and an
    // empty text all fall back to Standard.
    const Case cases[] = {
        {"", 3, StatusListKind::Standard, 500, 401}, // before the first frame the code is not read
        {"x", 0, StatusListKind::Standard, 500, 401},  {"x", 1, StatusListKind::WaterJetting, 501, 402},
        {"x", 2, StatusListKind::Auger, 502, 403},     {"x", 3, StatusListKind::Vantor, 503, 510},
        {"x", 4, StatusListKind::Standard, 500, 401},  {"x", 5, StatusListKind::WaterJetting, 501, 402},
        {"x", 6, StatusListKind::Auger, 502, 403},     {"x", 7, StatusListKind::Vantor, 503, 510},
        {"x", 8, StatusListKind::Standard, 500, 401},  {"ERROR", 9, StatusListKind::Standard, 500, 401},
        {"x", -1, StatusListKind::Standard, 500, 401}, {"x", -5, StatusListKind::Standard, 500, 401},
    };
    for (const Case& c : cases) {
        set[0].ValueText = QString::fromLatin1(c.valueText);
        set[0].Code = c.code;
        EXPECT_EQ(statusListKind(set), c.kind) << c.valueText << " " << c.code;
        EXPECT_EQ(statusSelection(setup, kStatusCurrentValues, set), QList<int>{c.nowId}) << c.code;
        EXPECT_EQ(statusSelection(setup, kStatusSetValues, set), QList<int>{c.setId}) << c.code;
    }
    // Without a head item the Standard lists serve.
    EXPECT_EQ(statusListKind(StatusList{}), StatusListKind::Standard);
}

TEST_F(StatusCellsTest, CurrentValueCellsOfTheVantorSelection)
{
    writeValues();
    // Press-in mode 3 selects the Vantor lists. now[2] and now[3] are the inclination items whose
    // codes drive the posture picture.
    setPressInMode(3);
    now[2].Code = 1;
    now[3].Code = -1;
    const StatusCellTexts texts = statusCaptions(kStatusCurrentValues, setup, now, set);
    const StatusCellValues values = statusValues(kStatusCurrentValues, kLangEnglish, setup, now, set, names);

    const QList<int> ids = setup.NS_V_Now;
    // The default Vantor selection has 11 ids, which fill rows 1 to 11 in order.
    ASSERT_EQ(ids, (QList<int>{500, 501, 309, 515, 516, 506, 507, 311, 313, 319, 320}));
    for (int i = 0; i < ids.size(); ++i) {
        const TSts_Data& item = itemOf(now, ids[i]);
        EXPECT_EQ(texts.names[i + 1], item.Caption) << "row " << i + 1;
        EXPECT_EQ(texts.units[i + 1], item.UnitText) << "row " << i + 1;
        EXPECT_EQ(values.values[i + 1], item.ValueText) << "row " << i + 1;
    }
    EXPECT_EQ(texts.names[3], QStringLiteral("Chuck U./D. SPD."));
    EXPECT_EQ(texts.units[3], QStringLiteral("m/\r\nmin"));
    // The fixed rows: depth on top, the inclinations, the elapsed time.
    const std::pair<int, int> fixed[] = {{0, 1}, {14, 2}, {15, 3}, {19, 0}};
    // These rows come from fixed positions of the current-value list, not from the selection:
    // depth from now[1], inclinations from now[2] and now[3], elapsed time from now[0].
    for (auto [row, pos] : fixed) {
        EXPECT_EQ(texts.names[row], now[pos].Caption) << row;
        EXPECT_EQ(texts.units[row], now[pos].UnitText) << row;
        EXPECT_EQ(values.values[row], now[pos].ValueText) << row;
    }
    EXPECT_EQ(texts.names[0], QStringLiteral("Depth"));
    EXPECT_EQ(texts.units[0], QStringLiteral("m"));
    EXPECT_TRUE(texts.units[19].isEmpty());
    // Rows 12 and 13 stay empty because the 11 ids end at row 11, and rows 16 to 18 are not used
    // on this screen.
    for (int row : {12, 13, 16, 17, 18}) {
        EXPECT_TRUE(texts.names[row].isEmpty()) << row;
        EXPECT_TRUE(values.values[row].isEmpty()) << row;
    }
    // Only the current-value screen yields a posture, and only the set-value screen yields boxes.
    // With no mode marked active, activeRow is -1.
    ASSERT_TRUE(values.posture.has_value());
    EXPECT_EQ(values.posture->frontBack, 1);
    EXPECT_EQ(values.posture->leftRight, -1);
    EXPECT_FALSE(values.boxes.has_value());
    EXPECT_EQ(values.activeRow, -1);
}

TEST_F(StatusCellsTest, SetValueCellsOfTheAugerSelection)
{
    writeValues();
    // Press-in mode 6 picks the Auger lists. The unit texts of set[1] to set[3] are what the boxes
    // show, and set[3] is marked active.
    setPressInMode(6);
    set[1].Code = 2;
    set[1].UnitText = QStringLiteral("2");
    set[2].Code = 3;
    set[2].UnitText = QStringLiteral("3");
    set[3].Code = 1;
    set[3].UnitText = QStringLiteral("1");
    set[3].Active = 1;
    const StatusCellTexts texts = statusCaptions(kStatusSetValues, setup, now, set);
    const StatusCellValues values = statusValues(kStatusSetValues, kLangEnglish, setup, now, set, names);

    ASSERT_EQ(setup.NS_A_Set, (QList<int>{401, 402, 403, 410, 411, 510, 511, 406, 407}));
    // The nine set ids fill rows 5 to 9 and then go on at rows 15 to 18, skipping rows 10 to 14.
    const int rows[] = {5, 6, 7, 8, 9, 15, 16, 17, 18};
    for (int i = 0; i < 9; ++i) {
        const TSts_Data& item = itemOf(set, setup.NS_A_Set[i]);
        EXPECT_EQ(texts.names[rows[i]], item.Caption) << "row " << rows[i];
        EXPECT_EQ(texts.units[rows[i]], item.UnitText) << "row " << rows[i];
        EXPECT_EQ(values.values[rows[i]], item.ValueText) << "row " << rows[i];
    }
    EXPECT_EQ(texts.names[5], QStringLiteral("Set-Press-in Force"));
    for (int row = 0; row <= 3; ++row) {
        EXPECT_EQ(texts.names[row], set[static_cast<std::size_t>(row)].Caption) << row;
        EXPECT_TRUE(texts.units[row].isEmpty()) << row;
    }
    EXPECT_EQ(texts.names[19], QStringLiteral("Elapsed Time"));
    EXPECT_EQ(values.values[19], now[0].ValueText);
    EXPECT_EQ(values.values[0], QStringLiteral("Brisant(Tubular Pile)"));
    // Press-in mode 6: operation mode 2, automatic press-in 3 (none), extraction 1.
    EXPECT_EQ(values.values[1], QStringLiteral("Eco Mode"));
    // The mode-name entry is 5500 + 30 × press-in mode + 10 × group + number. Operation mode 2 is
    // 5500 + 180 + 2 = 5682, and extraction 1 below is 5500 + 180 + 20 + 1 = 5701.
    EXPECT_EQ(values.values[1], catalogueText(kLangEnglish, 5500 + 30 * 6 + 2));
    // Automatic press-in number 3 yields no text.
    EXPECT_TRUE(values.values[2].isEmpty());
    EXPECT_EQ(values.values[3], catalogueText(kLangEnglish, 5500 + 30 * 6 + 20 + 1));
    for (int row : {4, 10, 11, 12, 13, 14}) {
        EXPECT_TRUE(texts.names[row].isEmpty()) << row;
        EXPECT_TRUE(values.values[row].isEmpty()) << row;
    }
    ASSERT_TRUE(values.boxes.has_value());
    // The boxes show the unit texts of set[1] to set[3] in order. activeRow is 3 because set[3] is
    // the only active mode.
    EXPECT_EQ(*values.boxes, (std::array<QString, 3>{"2", "3", "1"}));
    EXPECT_EQ(values.activeRow, 3);
    EXPECT_FALSE(values.posture.has_value());
}

TEST_F(StatusCellsTest, LongSelectionsAreCutAndUnknownIdsLeaveTheirRowEmpty)
{
    writeValues();
    // 15 ids on the current-value screen: the first 13 show.
    setup.NS_Now = {500, 501, 502, 503, 505, 504, 509, 508, 506, 507, 318, 319, 320, 316, 317};
    // With fifteen ids, rows 1 to 13 take the first thirteen: 320 lands on row 13, and 316 and 317
    // are dropped.
    StatusCellTexts texts = statusCaptions(kStatusCurrentValues, setup, now, set);
    EXPECT_EQ(texts.names[13], itemOf(now, 320).Caption);
    // Row 14 is the fixed inclination row, so a long selection never writes into it.
    EXPECT_TRUE(texts.names[14] == now[2].Caption) << "row 14 keeps the inclination";

    // 12 ids on the set-value screen: the first 9 show, rows 5-9 and 15-18.
    setup.NS_Set = {401, 402, 403, 510, 511, 406, 407, 512, 513, 408, 409, 410};
    // Twelve ids on nine rows: 513, the ninth, lands on row 18, and 408 to 410 are dropped.
    texts = statusCaptions(kStatusSetValues, setup, now, set);
    EXPECT_EQ(texts.names[18], itemOf(set, 513).Caption);
    for (int row : {10, 11, 12, 13, 14})
        EXPECT_TRUE(texts.names[row].isEmpty()) << row;

    // An id outside the master list, and one in it that no item shows, leave
    // their rows empty; the ids after them keep their rows.
    setup.NowItems.append(777);
    // 777 is added to the master list after the now list was built, so no item carries it; 9999 is
    // in neither list.
    setup.NS_Now = {500, 9999, 777, 501};
    texts = statusCaptions(kStatusCurrentValues, setup, now, set);
    const StatusCellValues values = statusValues(kStatusCurrentValues, kLangEnglish, setup, now, set, names);
    // Rows are kept by position in the selection: 500 on row 1, rows 2 and 3 empty, then 501 on
    // row 4 with its value.
    EXPECT_EQ(texts.names[1], itemOf(now, 500).Caption);
    EXPECT_TRUE(texts.names[2].isEmpty());
    EXPECT_TRUE(texts.names[3].isEmpty());
    EXPECT_TRUE(values.values[2].isEmpty());
    EXPECT_TRUE(values.values[3].isEmpty());
    EXPECT_EQ(texts.names[4], itemOf(now, 501).Caption);
    EXPECT_EQ(values.values[4], itemOf(now, 501).ValueText);
    // The head items carry id -1, which no selection reaches.
    setup.NS_Now = {-1};
    // Selecting the head items' id shows nothing on row 1.
    EXPECT_TRUE(statusCaptions(kStatusCurrentValues, setup, now, set).names[1].isEmpty());
}

// The machine sends the mode numbers as signed values: a negative one names
// nothing, a number past 9 and a press-in mode past 7 take the last entry.
// Every name of the table here is its own section name, in English only.
TEST_F(StatusCellsTest, OperationModeNames)
{
    // Writes a names file of bracketed sections with CRLF line ends and one EN key each. Each
    // key's value is its own section name, so every name looked up reveals which section was
    // chosen.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("names"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        for (int g = 0; g < OpeModeNames::kGroups; ++g)
            for (int c = 0; c < OpeModeNames::kPressInModes; ++c)
                for (int n = 0; n < OpeModeNames::kNumbers; ++n) {
                    const QByteArray section = OpeModeNames::sectionName(g, c, n).toLatin1();
                    out.write("[" + section + "]\r\nEN=" + section + "\r\n");
                }
    }
    ASSERT_TRUE(names.loadFile(file));

    struct Case {
        int pressInMode;
        const char* valueText;
        std::array<int, 3> numbers;
        int base;
        std::array<const char*, 3> expected;
    };
    // Press-in modes 0 and 4 choose different sections. Mode 9 with an ERROR text and mode 12 both
    // take the last press-in entry. The numbers 10, 15 and INT_MAX all take section 9. Any
    // negative number or mode gives an empty name, as do a language with no key in the file and an
    // unknown base.
    const Case cases[] = {
        {0, "x", {1, 0, 2}, kLangEnglish, {"OPE_SS1", "ATD_SS0", "ATU_SS2"}},
        {4, "x", {2, 9, 3}, kLangEnglish, {"OPE_PS2", "ATD_PS9", "ATU_PS3"}},
        {9, "ERROR", {1, 1, 1}, kLangEnglish, {"OPE_VN1", "ATD_VN1", "ATU_VN1"}},
        {12, "x", {10, 15, 2147483647}, kLangEnglish, {"OPE_VN9", "ATD_VN9", "ATU_VN9"}},
        {0, "x", {-1, -9, -2147483647 - 1}, kLangEnglish, {"", "", ""}},
        {-3, "x", {1, 2, 3}, kLangEnglish, {"", "", ""}},
        {2, "x", {1, 2, 3}, kLangJapanese, {"", "", ""}}, // the file has no Japanese names
        {2, "x", {1, 2, 3}, 40000, {"", "", ""}},
        // Before the first frame: press-in mode 0, number 0.
        {0, "", {0, 0, 0}, kLangEnglish, {"OPE_SS0", "ATD_SS0", "ATU_SS0"}},
    };
    for (const Case& c : cases) {
        set[0].Code = c.pressInMode;
        set[0].ValueText = QString::fromLatin1(c.valueText);
        for (int i = 0; i < 3; ++i)
            set[static_cast<std::size_t>(i + 1)].Code = c.numbers[static_cast<std::size_t>(i)];
        // Names are produced on the set-value screen, where rows 1 to 3 hold the names for set[1]
        // to set[3].
        const StatusCellValues values = statusValues(kStatusSetValues, c.base, setup, now, set, names);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(values.values[i + 1], QString::fromLatin1(c.expected[static_cast<std::size_t>(i)]))
                << c.pressInMode << " " << c.numbers[static_cast<std::size_t>(i)] << " " << c.base;
    }
}

TEST_F(StatusCellsTest, TheFirstActiveModeIsLit)
{
    struct Case {
        std::array<std::uint8_t, 3> active;
        int row;
    };
    // Only an Active value of 1 lights a row: in {0, 2, 1} the 2 is passed over and row 3 is lit.
    // With none set, activeRow is -1; with two set, the lower row wins.
    const Case cases[] = {
        {{0, 0, 0}, -1}, {{1, 0, 0}, 1}, {{0, 1, 0}, 2}, {{0, 0, 1}, 3}, {{1, 1, 0}, 1}, {{0, 2, 1}, 3},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i)
            set[static_cast<std::size_t>(i + 1)].Active = c.active[static_cast<std::size_t>(i)];
        EXPECT_EQ(statusValues(kStatusSetValues, kLangEnglish, setup, now, set, names).activeRow, c.row);
    }
}

TEST_F(StatusCellsTest, PosturePictureFollowsTheInclinationCodes)
{
    // Codes -1, 0 and 1 show as they are; any other code, such as 2 or -7, shows as 0.
    const std::pair<int, int> cases[] = {{-1, -1}, {0, 0}, {1, 1}, {2, 0}, {-7, 0}};
    for (auto [code, side] : cases) {
        now[2].Code = code;
        now[3].Code = code;
        const StatusCellValues values =
            statusValues(kStatusCurrentValues, kLangEnglish, setup, now, set, names);
        ASSERT_TRUE(values.posture.has_value());
        EXPECT_EQ(values.posture->frontBack, side) << code;
        EXPECT_EQ(values.posture->leftRight, side) << code;
    }
}

TEST_F(StatusCellsTest, BeforeTheFirstFrame)
{
    // With nothing received, every selected caption already shows while every value is empty, and
    // the posture is present and level.
    const StatusCellTexts texts = statusCaptions(kStatusCurrentValues, setup, now, set);
    const StatusCellValues values = statusValues(kStatusCurrentValues, kLangEnglish, setup, now, set, names);
    for (int i = 0; i < setup.NS_Now.size(); ++i)
        EXPECT_EQ(texts.names[i + 1], itemOf(now, setup.NS_Now[i]).Caption);
    for (const QString& value : values.values)
        EXPECT_TRUE(value.isEmpty());
    EXPECT_EQ(values.posture->frontBack, 0);
    EXPECT_EQ(values.posture->leftRight, 0);

    // The set values name the modes of press-in mode 0, number 0.
    const StatusCellValues setValues = statusValues(kStatusSetValues, kLangEnglish, setup, now, set, names);
    // An unread press-in mode and unread numbers count as 0, so group g shows catalogue entry 5500
    // + 10 × g.
    for (int group = 0; group < 3; ++group)
        EXPECT_EQ(setValues.values[group + 1], catalogueText(kLangEnglish, 5500 + 10 * group));
}

TEST_F(StatusCellsTest, ScreenTitleAndUnknownScreens)
{
    // The title is a leading space, the screen name, then the screen's kind in parentheses. Screen
    // 2 is no known screen and has no title.
    EXPECT_EQ(statusTitle(kLangEnglish, kStatusSetValues),
              QStringLiteral(" Machine Condition(Setting Value)"));
    EXPECT_EQ(statusTitle(kLangEnglish, kStatusCurrentValues),
              QStringLiteral(" Machine Condition(Current Value)"));
    EXPECT_EQ(statusTitle(kLangJapanese, kStatusSetValues),
              QStringLiteral(" ") + catalogueText(0, 5820) + "(" + catalogueText(0, 2440) + ")");
    EXPECT_FALSE(statusTitle(kLangEnglish, 2).has_value());

    // Values are written first, so the empty rows below show that an unknown screen fills nothing
    // even when there is data to show.
    writeValues();
    const StatusCellTexts texts = statusCaptions(2, setup, now, set);
    const StatusCellValues values = statusValues(2, kLangEnglish, setup, now, set, names);
    for (int row = 0; row < kStatusRows; ++row) {
        EXPECT_TRUE(texts.names[row].isEmpty()) << row;
        EXPECT_TRUE(values.values[row].isEmpty()) << row;
    }
    EXPECT_FALSE(values.posture.has_value());
}

} // namespace

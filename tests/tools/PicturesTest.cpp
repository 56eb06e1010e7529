// The pictures the windows load by name are drawn by the build into bmp/
// beside the program.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const char* const kButtonPictures[] = {
    // menu bar
    "MenuBar00_Comm",
    "MenuBar00_Disc",
    "MenuBar01_PrsIN",
    "MenuBar02_Status",
    "MenuBar03_Gram",
    "MenuBar06_Analyze",
    "MenuBar07_Parts",
    "MenuBar08_Setup",
    "MenuBar09_Exit",
    "MenuBar10_Lang",
    // ordinary buttons, drop menus, line buttons
    "Default",
    "Selected",
    "Menu",
    // graph window tool bar and line panel
    "Start",
    "Stop",
    "Change",
    "Gram",
    "NGrp",
    "Time",
    "WatQ",
    "LayerL",
    "LayerR",
    // borehole-log editor
    "Add",
    "Del",
    "Check",
    // settings window
    "OK",
    "Cancel",
    "Open",
    "CheckBoxF",
    "CheckBoxT",
    "ListAdd",
    "ListRemove",
    "ListRemoveAll",
    "ListUp",
    "ListDown",
    // report previews
    "Print",
    "Close",
    "Reposition",
    "SpinUp",
    "SpinDown",
};

const char* const kStates[] = {"_Pull.png", "_Push.png", "_Dsbl.png", "_MsOn.png"};

QImage picture(const QString& file)
{
    return QImage(QStringLiteral(TALVERO_BIN_DIR "/bmp/") + file);
}

// Mean lightness and saturation over the opaque pixels.
struct Tone {
    double lightness = 0;
    double saturation = 0;
};

Tone toneOf(const QImage& img)
{
    Tone t;
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() < 255)
                continue;
            t.lightness += c.lightnessF();
            t.saturation += c.hslSaturationF();
            ++n;
        }
    }
    if (n > 0) {
        t.lightness /= n;
        t.saturation /= n;
    }
    return t;
}

TEST(Pictures, EveryButtonPictureExistsInFourStates)
{
    for (const char* base : kButtonPictures) {
        for (const char* state : kStates) {
            const QString file = QLatin1String(base) + QLatin1String(state);
            const QImage img = picture(file);
            EXPECT_FALSE(img.isNull()) << file.toStdString();
        }
    }
}

TEST(Pictures, StatesLookPressedDisabledAndHighlighted)
{
    for (const char* base : kButtonPictures) {
        const QString b = QLatin1String(base);
        const Tone pull = toneOf(picture(b + "_Pull.png"));
        const Tone push = toneOf(picture(b + "_Push.png"));
        const Tone dsbl = toneOf(picture(b + "_Dsbl.png"));
        const QImage pullImg = picture(b + "_Pull.png");
        const QImage msOnImg = picture(b + "_MsOn.png");
        EXPECT_LT(push.lightness, pull.lightness) << base << ": pressed is darker";
        EXPECT_LT(dsbl.saturation, 0.02) << base << ": disabled is grey";
        EXPECT_NE(pullImg, msOnImg) << base << ": pointer over is highlighted";
        EXPECT_EQ(pullImg.size(), msOnImg.size()) << base;
    }
}

// Buttons that the windows lay out alike share a size in every state: the
// captioned ones that of the ordinary button, the small list and number
// buttons a square.
TEST(Pictures, ButtonSizes)
{
    const QSize bar = picture(QStringLiteral("Default_Pull.png")).size();
    const struct {
        const char* name;
        QSize size;
    } cases[] = {{"Print", bar},
                 {"Close", bar},
                 {"Reposition", bar},
                 {"OK", bar},
                 {"Open", bar},
                 {"Add", bar},
                 {"SpinUp", {64, 64}},
                 {"SpinDown", {64, 64}},
                 {"ListAdd", {64, 64}},
                 {"ListRemove", {64, 64}},
                 {"ListRemoveAll", {64, 64}},
                 {"ListUp", {64, 64}},
                 {"ListDown", {64, 64}}};
    ASSERT_FALSE(bar.isEmpty());
    for (const auto& c : cases)
        for (const char* state : kStates)
            EXPECT_EQ(picture(QLatin1String(c.name) + QLatin1String(state)).size(), c.size)
                << c.name << state;
}

// The strongly coloured pixels of a released button: its glyph (the face
// and the border are nearly grey).
std::vector<QPoint> inkOf(const QImage& img)
{
    std::vector<QPoint> ink;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int chroma =
                std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (c.alpha() == 255 && chroma > 60)
                ink.emplace_back(x, y);
        }
    }
    return ink;
}

double meanGreyDifference(const QImage& a, const QImage& b)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x)
            sum += std::abs(qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y)));
    return sum / (ga.width() * ga.height());
}

// Arrows point where their button moves things: each of a pair is the other
// one mirrored, and the narrow end of every arrow (its tip, against the stem's
// end or the triangle's base) lies the way it points.
TEST(Pictures, ArrowsPointTheirWay)
{
    const struct {
        const char* first;
        const char* second;
        bool horizontal;
    } pairs[] = {
        {"ListAdd", "ListRemove", true}, {"ListUp", "ListDown", false}, {"SpinUp", "SpinDown", false}};
    for (const auto& pair : pairs) {
        const QImage a = picture(QLatin1String(pair.first) + "_Pull.png");
        const QImage b = picture(QLatin1String(pair.second) + "_Pull.png");
        EXPECT_FALSE(a == b) << pair.first;
        EXPECT_LT(meanGreyDifference(a.mirrored(pair.horizontal, !pair.horizontal), b), 1.0) << pair.first;
    }

    const struct {
        const char* name;
        QPoint towards;
    } arrows[] = {{"ListAdd", {-1, 0}}, {"ListRemove", {1, 0}}, {"ListRemoveAll", {1, 0}},
                  {"ListUp", {0, -1}},  {"ListDown", {0, 1}},   {"SpinUp", {0, -1}},
                  {"SpinDown", {0, 1}}};
    for (const auto& arrow : arrows) {
        const std::vector<QPoint> ink = inkOf(picture(QLatin1String(arrow.name) + "_Pull.png"));
        ASSERT_GT(ink.size(), 100u) << arrow.name;
        const auto along = [&](const QPoint& p) { return QPoint::dotProduct(p, arrow.towards); };
        const auto [back, front] = std::ranges::minmax(ink, {}, along);
        const auto near = [&](int t) {
            return std::ranges::count_if(ink, [&](const QPoint& p) { return std::abs(along(p) - t) <= 1; });
        };
        EXPECT_LT(2 * near(along(front)), near(along(back))) << arrow.name;
    }
}

// The report pages' logo: a picture of 688 x 96 at 8 bits per pixel, in the
// logo's two colours on white, with white all round so that it stands clear
// of the cell frame it sits in.
TEST(Pictures, ReportLogo)
{
    const QImage logo = picture(QStringLiteral("RLOGO1.png"));
    ASSERT_EQ(logo.size(), QSize(688, 96));
    EXPECT_EQ(logo.depth(), 8);
    bool navy = false;
    bool amber = false;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            const QRgb p = logo.pixel(x, y);
            if (x < 2 || y < 2 || x >= logo.width() - 2 || y >= logo.height() - 2) {
                EXPECT_EQ(p, 0xFFFFFFFFu) << x << "," << y;
            }
            navy = navy || p == 0xFF1F3A5Fu;
            amber = amber || p == 0xFFE08A1Eu;
        }
    }
    EXPECT_TRUE(navy);
    EXPECT_TRUE(amber);
    // The name fills the room beside the mark: ink near the right end too.
    bool inkAtRight = false;
    for (int y = 0; y < logo.height(); ++y)
        inkAtRight = inkAtRight || logo.pixel(logo.width() - 20, y) == 0xFF1F3A5Fu;
    EXPECT_TRUE(inkAtRight);
}

TEST(Pictures, MessageBoxIconsAndGlyphs)
{
    for (const char* name : {"MsgAlert", "MsgError", "MsgInfo", "MsgQuest"})
        EXPECT_EQ(picture(QLatin1String(name) + ".png").size(), QSize(48, 48)) << name;
    for (const char* name : {"MsgGlyphOk", "MsgGlyphYes", "MsgGlyphNo", "MsgGlyphCancel", "MsgGlyphClose"})
        EXPECT_EQ(picture(QLatin1String(name) + ".png").size(), QSize(16, 16)) << name;
}

// The status panel's posture pictures: a tilted red silhouette on a
// transparent ground; each tilt differs from the upright picture of its view
// and from the opposite tilt.
TEST(Pictures, PosturePictures)
{
    const char* const views[][3] = {{"PostureFB_F", "PostureFB_N", "PostureFB_B"},
                                    {"PostureLR_L", "PostureLR_N", "PostureLR_R"}};
    for (const auto& view : views) {
        QImage images[3];
        for (int i = 0; i < 3; ++i) {
            images[i] = picture(QLatin1String(view[i]) + ".png");
            ASSERT_EQ(images[i].size(), QSize(458, 458)) << view[i];
            EXPECT_TRUE(images[i].hasAlphaChannel()) << view[i];
            EXPECT_EQ(images[i].pixelColor(0, 0).alpha(), 0) << view[i];
            const QColor centre = images[i].pixelColor(229, 302); // the saddle, near the pivot
            EXPECT_GT(centre.red(), 150) << view[i] << ": red silhouette";
            EXPECT_LT(centre.green(), 100) << view[i];
        }
        EXPECT_NE(images[0], images[1]) << view[0];
        EXPECT_NE(images[2], images[1]) << view[2];
        EXPECT_NE(images[0], images[2]) << view[0];
    }
}

// Soil patterns, quality and admixture overlays and the markers of the
// borehole log.
QStringList soilPictures(const char* prefix)
{
    return QDir(QStringLiteral(TALVERO_BIN_DIR "/bmp"))
        .entryList({QLatin1String(prefix) + QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
}

// Mean difference of two pictures as grey levels (0 to 255) at the size of a
// soil column on screen.
double greyDistance(const QImage& a, const QImage& b)
{
    const QSize column(40, 40);
    const QImage ga = a.scaled(column, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.scaled(column, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < column.height(); ++y)
        for (int x = 0; x < column.width(); ++x)
            sum += std::abs(qGray(ga.pixel(x, y)) - qGray(gb.pixel(x, y)));
    return sum / (column.width() * column.height());
}

TEST(Pictures, SoilPatternsAreBlackOnWhiteAndTellApartInGrey)
{
    const QStringList files = soilPictures("Soil");
    ASSERT_EQ(files.size(), 25);
    std::vector<QImage> patterns;
    for (const QString& file : files) {
        const QImage img = picture(file);
        ASSERT_EQ(img.size(), QSize(128, 128)) << file.toStdString();
        int black = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                EXPECT_EQ(c.hslSaturation(), 0) << file.toStdString() << " at " << x << "," << y;
                black += c.lightness() < 64 ? 1 : 0;
            }
        }
        EXPECT_GT(black, 128 * 128 / 50) << file.toStdString();
        EXPECT_LT(black, 128 * 128 / 2) << file.toStdString();
        patterns.push_back(img);
    }
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t j = i + 1; j < patterns.size(); ++j)
            EXPECT_GT(greyDistance(patterns[i], patterns[j]), 5.0)
                << files[static_cast<qsizetype>(i)].toStdString() << " and "
                << files[static_cast<qsizetype>(j)].toStdString();
}

TEST(Pictures, OverlaysAreSymbolsOnTransparentRedInTheRightStrip)
{
    QStringList files = soilPictures("Quality") + soilPictures("Mix");
    ASSERT_EQ(files.size(), 17);
    files << QStringLiteral("lineBase.bmp");
    for (const QString& file : files) {
        const QImage img = picture(file);
        ASSERT_EQ(img.size(), QSize(128, 128)) << file.toStdString();
        int symbol = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                // Pure colours only: a blended edge would show as a red fringe.
                EXPECT_TRUE(p == 0xFFFF0000 || p == 0xFF000000 || p == 0xFFFFFFFF)
                    << file.toStdString() << " at " << x << "," << y;
                if (p != 0xFFFF0000) {
                    ++symbol;
                    EXPECT_GE(x, 80) << file.toStdString() << ": only in the symbol strip";
                }
            }
        }
        EXPECT_GT(symbol, 20) << file.toStdString();
    }
}

TEST(Pictures, MarkersOfTheSoilColumn)
{
    EXPECT_EQ(picture(QStringLiteral("Arrow.BMP")).size(), QSize(64, 20));
    EXPECT_EQ(picture(QStringLiteral("WaterLevel.BMP")).size(), QSize(64, 80));
    const QImage arrow = picture(QStringLiteral("Arrow.BMP"));
    for (int y = 0; y < arrow.height(); ++y)
        for (int x = 0; x < arrow.width(); ++x)
            EXPECT_TRUE(arrow.pixel(x, y) == 0xFF000000 || arrow.pixel(x, y) == 0xFFFFFFFF)
                << "pure black, so that a selected arrow can be recoloured";
}

} // namespace

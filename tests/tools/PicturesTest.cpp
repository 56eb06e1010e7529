// The pictures the windows load by name are drawn by the build into bmp/
// beside the program.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>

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

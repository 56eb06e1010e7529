// The pictures the windows load by name are drawn by the build into bmp/
// beside the program.
#include <QColor>
#include <QImage>
#include <QString>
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
// and the two directions mirror each other's tilt.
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

} // namespace

#include "core/ppt/PptResultFile.h"

#include "PptFixture.h"
#include "core/platform/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace talvero;

namespace {

// Sets the process-wide default QLocale for its lifetime; copying is deleted so the old default is
// restored exactly once.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(mOld); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    // Default-constructed before the constructor body runs, so it holds the default locale from
    // before setDefault, and the destructor puts that back.
    QLocale mOld;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; a failed open
// is recorded with the path and the test carries on with whatever readAll returns.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

QByteArray crlf(const char* text)
{
    // The writer ends lines with CRLF, so expected text is written with LF and converted, e.g.
    // "A\nB\n" becomes "A\r\nB\r\n"; the text must not already hold CR, or it would come out as CR
    // CR LF.
    return QByteArray(text).replace("\n", "\r\n");
}

// Each value here appears in kHead under the key the file uses, some of them renamed (YSt_PA as
// YSt_PPT, XSt_Pr as XSt_Prs), and the two ground layers feed the GSOIL section.
struct ResultWorld : PptWorld {
    ResultWorld()
    {
        TNVOXSetup& s = settings;
        s.YSt_PA = 0;
        s.YEn_PA = 2000;
        s.XSt_Pr = 0;
        s.XEn_Pr = 3000;
        s.XSt_Tr = 0;
        s.XEn_Tr = 200;
        s.XSt_PT = 0;
        s.XEn_PT = 60;
        s.XSt_Sp = 0;
        s.XEn_Sp = 50;
        s.Survey = QStringLiteral("Bridge pier 3");
        s.TestNo = QStringLiteral("T-07");
        s.Place = QString::fromUtf8("河川敷");
        s.PileName = QStringLiteral("Tubular Pile");
        s.PipePileODiameter = 800;
        s.PipePileThickness = 20;
        s.PipePileSoilLength = 300;
        s.TrialistsName = QStringLiteral("Ana");
        s.Measurer = QStringLiteral("Ken");
        s.McnName = QStringLiteral("Piler 1");
        s.HoleOpeAlt = -5;
        s.WatLv = 150;
        s.PileWeight = 1000000;
        s.ChuckWeight = 500000;
        s.PileODiameter = 800;
        s.PileThickness = 20;
        s.SoilLength = 300;
        s.NumBit = 4;
        // Each layer is written as its first, second and fourth fields and its value with six
        // decimals; the name (clay, sand) is not written, so the first layer gives
        // "0,100,0,25.000000".
        s.GSoil_Data = {{0, 100, QStringLiteral("clay"), 0, 25.0},
                        {100, 250, QStringLiteral("sand"), 1, 37.5}};
    }

    // Estimates as the passes leave them: block 1 in step with lines 706 and
    // 714; block 2 out of order with two entries at 1 m; block 3 with entries
    // above -20 m and above the ground between whole centimetres, which no row
    // can match; block 4 with an entry above the ground and one below 80 m.
    void estimates()
    {
        soil.blocks[1].second = {entryAt(10000, 1234), entryAt(10100, 0), entryAt(10200, 50)};
        pptLine(706).mPoints = {{1, 100, 150}, {1, 101, 0}, {1, 102, 275}};
        pptLine(714).mPoints = {{1, 10000, 180}, {1, 10100, 0}, {1, 10200, 999}};
        soil.blocks[2].second = {entryAt(30000, 4321), entryAt(10000, 700), entryAt(10000, 999)};
        soil.blocks[3].second = {entryAt(-250000, 5), entryAt(-499, 6), entryAt(20000, 1)};
        soil.blocks[4].second = {entryAt(20000, 12345), entryAt(900000, 77), entryAt(-500, -250)};
    }

    QByteArray save(const QString& path)
    {
        QString error;
        // The language is fixed to English, so the titles are the English ones; the last test
        // calls mfSavePPTFile itself to pick another language.
        EXPECT_TRUE(mfSavePPTFile(path, settings, *ppt, soil, kLangEnglish, &error)) << qPrintable(error);
        return readAll(path);
    }
};

// Holds only integers and text, so both locale tests prefix it unchanged.
const char* const kHead = "[INI_DATA_START]\n"
                          "YSt_PPT=0\n"
                          "YEn_PPT=2000\n"
                          "XSt_Prs=0\n"
                          "XEn_Prs=3000\n"
                          "XSt_Trq=0\n"
                          "XEn_Trq=200\n"
                          "XSt_PTime=0\n"
                          "XEn_PTime=60\n"
                          "XSt_SPT=0\n"
                          "XEn_SPT=50\n"
                          "Survey=Bridge pier 3\n"
                          "TestNo=T-07\n"
                          "Place=河川敷\n"
                          "PileName=Tubular Pile\n"
                          "PipePileODiameter=800\n"
                          "PipePileThickness=20\n"
                          "PipePileSoilLength=300\n"
                          "TrialistsName=Ana\n"
                          "Measurer=Ken\n"
                          "McnName=Piler 1\n"
                          "HoleOpeAlt=-5\n"
                          "WatLv=150\n"
                          "PileWeight=1000000\n"
                          "ChuckWeight=500000\n"
                          "PileODiameter=800\n"
                          "PileThickness=20\n"
                          "SoilLength=300\n"
                          "NumBit=4\n"
                          "[INI_DATA_END]\n";

} // namespace

TEST(PptResultFile, EnglishLocale)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    ResultWorld w;
    w.estimates();
    const QByteArray expected = crlf(kHead)
                                + crlf("[GSOIL_DATA_START]\n"
                                       "0,100,0,25.000000\n"
                                       "100,250,1,37.500000\n"
                                       "[GSOIL_DATA_END]\n"
                                       "Depth,Standard Soil,Standard SPT-N Value,Standard QC Value,"
                                       "Brisant SPT-N Value(power method),Brisant SPT-N Value(MWD method),"
                                       "Vantor SPT-N Value\n"
                                       "(mm),,,,,,\n"
                                       "[PPT_DATA_START]\n"
                                       "-5,0,0,0,0,0,-2.5\n"
                                       "100,1.5,12.34,1.8,7,0,0\n"
                                       "102,2.75,0.5,9.99,0,0,0\n"
                                       "200,0,0,0,0,0.01,123.45\n"
                                       "300,0,0,0,43.21,0,0\n"
                                       "[PPT_DATA_END]\n");
    EXPECT_EQ(w.save(dir.filePath(QStringLiteral("result.csv"))), expected);
}

TEST(PptResultFile, DecimalCommaLocale)
{
    // German uses a decimal comma, so the file switches its field separator to a semicolon, while
    // the header stays the same.
    ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    ResultWorld w;
    w.estimates();
    const QByteArray expected = crlf(kHead)
                                + crlf("[GSOIL_DATA_START]\n"
                                       "0;100;0;25,000000\n"
                                       "100;250;1;37,500000\n"
                                       "[GSOIL_DATA_END]\n"
                                       "Depth;Standard Soil;Standard SPT-N Value;Standard QC Value;"
                                       "Brisant SPT-N Value(power method);Brisant SPT-N Value(MWD method);"
                                       "Vantor SPT-N Value\n"
                                       "(mm);;;;;;\n"
                                       "[PPT_DATA_START]\n"
                                       "-5;0;0;0;0;0;-2,5\n"
                                       "100;1,5;12,34;1,8;7;0;0\n"
                                       "102;2,75;0,5;9,99;0;0;0\n"
                                       "200;0;0;0;0;0,01;123,45\n"
                                       "300;0;0;0;43,21;0;0\n"
                                       "[PPT_DATA_END]\n");
    EXPECT_EQ(w.save(dir.filePath(QStringLiteral("result.csv"))), expected);
}

// Without estimates every section is still there; the file is made anew over
// an older, longer one.
TEST(PptResultFile, NoEstimatesReplacesAnOlderFile)
{
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("result.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 20000 bytes is longer than the new file, so an old tail left behind would break the
        // endsWith check.
        old.write(QByteArray(20000, 'x'));
    }
    ResultWorld w;
    // With no ground layers and no estimates, the GSOIL and PPT sections hold their start and end
    // markers only.
    w.settings.GSoil_Data.clear();
    const QByteArray bytes = w.save(path);
    EXPECT_TRUE(bytes.startsWith("[INI_DATA_START]\r\n"));
    EXPECT_TRUE(bytes.endsWith("[GSOIL_DATA_START]\r\n[GSOIL_DATA_END]\r\nDepth,Standard Soil,Standard SPT-N "
                               "Value,Standard QC Value,Brisant SPT-N Value(power method),Brisant SPT-N "
                               "Value(MWD method),Vantor SPT-N Value\r\n(mm),,,,,,\r\n"
                               "[PPT_DATA_START]\r\n[PPT_DATA_END]\r\n"));
}

// A file that cannot be made is reported with its path, and nothing is left
// behind.
TEST(PptResultFile, CannotCreateTheFile)
{
    QTemporaryDir dir;
    ResultWorld w;
    w.estimates();
    // The directory "missing" does not exist, so the file cannot be opened, and the temporary
    // directory must stay empty afterwards.
    const QString path = dir.filePath(QStringLiteral("missing/result.csv"));
    QString error;
    EXPECT_FALSE(mfSavePPTFile(path, w.settings, *w.ppt, w.soil, kLangEnglish, &error));
    EXPECT_TRUE(error.contains(path)) << qPrintable(error);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    error.clear();
    // An empty path also fails and must still give a message.
    EXPECT_FALSE(mfSavePPTFile(QString(), w.settings, *w.ppt, w.soil, kLangEnglish, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PptResultFile, TitlesInTheGraphWindowsLanguage)
{
    // Locale and language are separate: the English locale gives the comma, while kLangJapanese
    // picks the titles.
    ScopedLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    ResultWorld w;
    const QString path = dir.filePath(QStringLiteral("result.csv"));
    QString error;
    ASSERT_TRUE(mfSavePPTFile(path, w.settings, *w.ppt, w.soil, kLangJapanese, &error)) << qPrintable(error);
    const QString text = QString::fromUtf8(readAll(path));
    QStringList titles;
    // Catalogue ids 6100 to 6106 are the seven column titles in column order, so the joined line
    // must match the title row.
    for (int id = 6100; id <= 6106; ++id)
        titles << catalogueText(kLangJapanese, id);
    EXPECT_TRUE(text.contains(titles.join(QLatin1Char(',')) + QStringLiteral("\r\n"))) << qPrintable(text);
}

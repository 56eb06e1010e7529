// The settings and project-information record: graph ranges and units, line
// definitions and selections, reference and comparison piles, site texts,
// status item lists, PPT parameters, ground layers and pile types.
#pragma once

#include "core/data/LinePoint.h"
#include "core/data/ScaleUnit.h"
#include "core/settings/LineDefinition.h"
#include "core/settings/UnitTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TPIn_Data;

// One ground layer of the PPT estimation. Name is never written to a file.
struct Soil_Data {
    int Top = 0;    // cm
    int Bottom = 0; // cm
    QString Name;
    int Kind = 0; // 0 cohesive soil, 1 sandy soil, 2 bedrock
    double Value = 0.0;
};

// One pile type with its section values (lengths mm, areas mm²).
struct Pile_Data {
    QString Name;
    int Width = 0;
    double Height = 0.0;
    double Thickness = 0.0;
    double SteelArea = 0.0;
    double InnerArea = 0.0;
    double Perimeter = 0.0;
    double MassPerMetre = 0.0;
    double FillRatio = 0.0;
    double TotalArea = 0.0;
    double BaseArea = 0.0;
    double EqOuterDiameter = 0.0;
    double EqInnerDiameter = 0.0;
};

namespace talvero {

// Margins of one alert line: press-in force (AL1) and torque (AL2).
struct AlertMargins {
    int AL1 = 0;
    int AL2 = 0;
};

// Line definitions and pile records are shared between the record and its
// by-value copies (graph window, settings window, print snapshots): a copy
// shows the same colours and paths, and resetting one copy only drops that
// copy's references, never an object another copy still uses.
using LineList = QList<std::shared_ptr<LineDefinition>>;
using PileRecordList = QList<std::shared_ptr<TPIn_Data>>;

} // namespace talvero

struct TNVOXSetup {
    // Graph display (section Dr). Units holds exactly nine entries, refilled
    // in place: line definitions point at them.
    int YSt = 0;
    int YEn = 0;
    int YSc = 0;
    int XSt_It = 0;
    int XEn_It = 0;
    int XSc_It = 0;
    int XSt_CA = 0;
    int XEn_CA = 0;
    int XSc_CA = 0;
    int XSt_CB = 0;
    int XEn_CB = 0;
    int XSc_CB = 0;
    bool AutoScr = false;
    bool AutoRng = false;
    bool Average = false;
    int SampNum = 0;
    talvero::UnitTable<9> Units;
    int LineWidth = 0;

    // Graph lines and selections (section Sh).
    talvero::LineList LinesI;
    QList<int> SelI;
    QList<int> ChkI;
    QList<int> RestI;
    talvero::LineList LinesC;
    QList<int> SelC;
    QList<int> ChkC;
    QList<int> RestC;
    talvero::LineList LinesPPT;

    // Reference and comparison data (section BC).
    std::array<bool, 2> BaseA{};
    std::array<talvero::AlertMargins, 2> BaseAL{};
    talvero::PileRecordList BaseData; // at most 2
    talvero::PileRecordList CompData; // at most 5
    std::array<std::array<bool, 7>, 2> BaseLineValid{};
    std::array<std::array<bool, 4>, 5> CompLineValid{};
    std::array<std::array<std::vector<TLineData>, 7>, 2> BaseLineCache;
    std::array<std::array<std::vector<TLineData>, 4>, 5> CompLineCache;

    // Project information (section Pj); lengths cm, weights kg x 1000.
    QString PrjName;
    QString OpeName;
    QString McnName;
    QString Weather;
    QString AugHead;
    QString Title;
    QString Proc;
    QString PileType;
    int PileLength = 0;
    int PInLength = 0;
    int StartDepth = 0;
    int PileWeight = 0;
    int ChuckWeight = 0;
    QString Remarks;
    QStringList PrjNameHistory;
    QStringList OpeNameHistory;
    QStringList McnNameHistory;
    QStringList WeatherHistory;
    QStringList AugHeadHistory;
    QStringList ProcHistory;
    QStringList PileTypeHistory;

    // Machine status panel item lists, one pair per press-in mode.
    QList<int> NowItems;
    QList<int> NS_Now;
    QList<int> NS_NowRest;
    QList<int> NS_J_Now;
    QList<int> NS_J_NowRest;
    QList<int> NS_A_Now;
    QList<int> NS_A_NowRest;
    QList<int> NS_V_Now;
    QList<int> NS_V_NowRest;
    QList<int> SetItems;
    QList<int> NS_Set;
    QList<int> NS_SetRest;
    QList<int> NS_J_Set;
    QList<int> NS_J_SetRest;
    QList<int> NS_A_Set;
    QList<int> NS_A_SetRest;
    QList<int> NS_V_Set;
    QList<int> NS_V_SetRest;

    // PPT estimation: graph, site and pile (section PA).
    int YSt_PA = 0;
    int YEn_PA = 0;
    int YSc_PA = 0;
    int XSt_Pr = 0;
    int XEn_Pr = 0;
    int XSc_Pr = 0;
    int XSt_Tr = 0;
    int XEn_Tr = 0;
    int XSc_Tr = 0;
    int XSt_PT = 0;
    int XEn_PT = 0;
    int XSc_PT = 0;
    int XSt_Sp = 0;
    int XEn_Sp = 0;
    int XSc_Sp = 0;
    bool AutoScr_PA = false;
    bool AutoRng_PA = false;
    talvero::UnitTable<5> Units_PA; // the fifth entry is never stored
    QString Survey;
    QString TestNo;
    QString Place;
    QString PileName;
    QString TrialistsName;
    QString Measurer;
    int HoleOpeAlt = 0;
    int WatLv = 0;
    int SoilLength = 0;
    int PileODiameter = 0;
    int PileThickness = 0;
    int NumBit = 0;
    std::array<std::array<QString, 2>, 17> PileTable; // name, eight numbers
    int PipePileSoilLength = 0;
    int PipePileODiameter = 0;
    int PipePileThickness = 0;
    int MachineIndex = 0;
    std::int16_t PptMode = 0;
    std::int16_t PptDisplaySwitch = 0;
    QStringList SurveyHistory;
    QStringList TestNoHistory;
    QStringList PlaceHistory;
    QStringList PileNameHistory;
    QStringList TrialistsNameHistory;
    QStringList MeasurerHistory;
    bool ShowTimeAxis = false;
    bool ShowWaterAxis = false;

    // Language and link (application-mode file).
    int LanguageBase = 0;
    bool GPS = false;
    bool TCP = false;
    QString COM;
    QString UpdateChannel;

    // PPT estimation parameters (PPT parameter file).
    int UpperLimits = 0; // x100
    int LowerLimits = 0; // x100
    int Alpha = 0;       // x100
    int Beta = 0;        // x100
    int Gammat = 0;
    int Gammasat = 0;
    int Pa = 0;
    double A = 0.0;
    double y = 0.0;
    double Cn = 0.0;
    double FFR_Alpha = 0.0;
    double DeltazPPT = 0.0;
    double tT = 0.0;
    double wT = 0.0;
    double SPTe = 0.0;
    std::array<double, 3> SOIL_ITEM{};
    std::array<QString, 3> THESIS_NAME;
    QList<Soil_Data> GSoil_Data;
    QList<Pile_Data> PileTypes; // 17 entries, the tubular pile at index 16

    // Resets one group of members to the built-in values: 0 all, 1 graph
    // display, 2 item graph, 3 comparison graph, 4 reference piles, 5
    // comparison piles, 6 project, 7/9/11/13 current-value and 8/10/12/14
    // set-value lists per press-in mode, 15 PPT. Other numbers change nothing.
    void SetDefault(int group);

    // A new line definition for the item id, scaled by an entry of this
    // record's Units (Units_PA for 700 to 714).
    std::shared_ptr<talvero::LineDefinition> NewLine(int itemId);
    // After this record took the line lists of another record (a working
    // copy written back), the lines that still point at that record's units
    // are pointed at the same entries of this record's units, so that they
    // follow this record and no longer the other one.
    void AdoptLineUnits(const TNVOXSetup& from);

    // Appends one pile type parsed from a row of eight comma- (or line-break-)
    // separated numbers. False when a number cannot be converted; a text with
    // fewer than eight numbers adds nothing and is not a failure.
    [[nodiscard]] bool AddPileType(const QString& name, const QString& text);
    // Fills the tubular pile entry (index 16) from penetration length A (cm),
    // outer diameter D (mm), wall thickness t (mm) and soil level L (cm).
    // False, with nothing changed, when the list has no such entry.
    [[nodiscard]] bool SetPipePile(double A, double D, double t, double L, const QString& name);

    // The settings file ("5365747570"). SaveIni replaces the file atomically;
    // false, with a reason, when it cannot be written, the old file then left
    // as it was. LoadIni resets the record to its defaults and fills it from
    // the file; missing or unreadable values take their fallbacks, and a
    // ground-layer row that is not numbers is dropped. False, with a reason,
    // when the file cannot be read (the record is then untouched).
    [[nodiscard]] bool SaveIni(const QString& path, QString* error = nullptr) const;
    [[nodiscard]] bool LoadIni(const QString& path, QString* error = nullptr);

    // The PPT parameter file ("505054736575"). SavePPTIni replaces the file
    // atomically. LoadPPTIni fills the PPT members: a missing or unreadable
    // value leaves its member as it is; the literature texts of a file
    // without them become empty; a pile row that is not eight numbers takes
    // the row the record held, so the pile types always end as 17 entries
    // with the steel pipe pile last. False, with a reason and nothing
    // changed, when the file cannot be read.
    [[nodiscard]] bool SavePPTIni(const QString& path, QString* error = nullptr) const;
    [[nodiscard]] bool LoadPPTIni(const QString& path, QString* error = nullptr);

    // The application-mode file ("4150504D4F4445"). LoadAppMode sets
    // LanguageBase, GPS, TCP and COM from the keys present; a missing file or
    // key leaves its member unchanged; false, with a reason and nothing
    // changed, when the file exists but cannot be read. SaveAppMode sets the
    // four keys in the file's present contents (a missing file starts empty)
    // and replaces it atomically, so keys the program does not use survive;
    // false, with the file left as it was, when it cannot be read or written.
    [[nodiscard]] bool LoadAppMode(const QString& path, QString* error = nullptr);
    [[nodiscard]] bool SaveAppMode(const QString& path, QString* error = nullptr) const;

    static int ItemCaptionId(int itemId);
    // Unit labels of the item graph's drawn lines, each label once.
    QString ItemAxisUnitText() const;
    // Unit labels of the drawn comparison lines of axis 0 (press-in force) or
    // axis 1 (torque).
    QString CompareAxisUnitText(int axis) const;

    // Rebuilds the complement of SelI, SelC or a status selection; any other
    // list is left alone.
    void BuildUnselectedLists(const QList<int>& selection);

    // 1 when the object is an element of the list, else 0.
    template <class T>
    static int ListContains(const QList<std::shared_ptr<T>>& list, const T* object);
    static void SetItemInList(QList<int>& list, int itemId, bool present);
    static int IndexOfItem(const QList<int>& list, int id);
    // Pen colour of the first line with the id; 0 when there is none.
    static int FindLineColour(const talvero::LineList& lines, int itemId);
    // Index of the first line with the id; the list's size when there is
    // none, so callers must check the result before indexing.
    static int IndexOfLine(const talvero::LineList& lines, int itemId);
    static QList<int> CommonItems(const QList<int>& a, const QList<int>& b);
    static QList<int> CommonItemsReversed(const QList<int>& a, const QList<int>& b);
    void ClearReferenceLineCache();
};

template <class T>
int TNVOXSetup::ListContains(const QList<std::shared_ptr<T>>& list, const T* object)
{
    for (const auto& element : list) {
        if (element.get() == object)
            return 1;
    }
    return 0;
}

// The soil column (borehole log): a catalogue of soil patterns and colour
// classes, the borehole log of block 0 and the PPT estimates of blocks 1 to 4.
// Plain values throughout: copying a column copies everything it holds.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// One item of the soil-pattern and colour-class catalogue.
struct TPIn_Figure {
    // What a figure is; the id is unique only together with the kind.
    enum Kind : int {
        BaseSoil = 0, // base soil, alphabetical order
        Quality = 1,
        Admixture = 2,
        BaseSoilByClass = 10, // base soil, classification order
        ColourClass = 12,     // ids 1000..1005
        PptColourClass = 13,  // ids 1010..1015
    };

    int id = 0;
    int kind = 0;
    QString name;
    QString bitmapFile; // file name in the "bmp" folder beside the program
    int colour = 0;     // 0x00BBGGRR
};

// One entry of a soil column: a layer, an SPT-N value, a water level or an
// estimate. Depth and value are in 1/100 of the caller's unit.
struct TPIn_HGUnit {
    std::uint8_t marked = 0;  // chosen for deletion in the editor
    std::uint8_t current = 0; // the entry added last
    int depth = 0;            // top of a layer
    int value = 0;            // layer bottom, N value (99999 = "N/P"), 0 for a water level
    int admixtureId = 0;
    int qualityId = 0;
    int baseId = 0; // kind-0 figure, or colour class 1000..1005 in a colour-coded log
    QStringList descriptionLines;
    QStringList commentLines;
};

namespace talvero {
using HGUnitList = std::vector<TPIn_HGUnit>;
class TextWriter;
} // namespace talvero

// One block of three entry lists. The second list is always the N-value list.
struct TPIn_Soil {
    talvero::HGUnitList first;
    talvero::HGUnitList second;
    talvero::HGUnitList third;
    int columnKind = -1; // block 0: -1 not chosen, 0 soil-pattern log, 12 colour-coded log

    // 0 all lists and column kind -1; 1 first list and column kind -1;
    // 2 second list; 3 third list; anything else changes nothing.
    void Clear(int type);
};

class TPIn_Histogram {
public:
    static constexpr int kBlockCount = 5;
    static constexpr int kNotPenetrated = 99999; // N value shown as "N/P"

    std::vector<TPIn_Figure> figures;
    std::array<TPIn_Soil, kBlockCount> blocks;

    talvero::HGUnitList& Layers() { return blocks[0].first; }
    const talvero::HGUnitList& Layers() const { return blocks[0].first; }
    talvero::HGUnitList& NValues() { return blocks[0].second; }
    const talvero::HGUnitList& NValues() const { return blocks[0].second; }
    talvero::HGUnitList& WaterLevels() { return blocks[0].third; }
    const talvero::HGUnitList& WaterLevels() const { return blocks[0].third; }

    // Appends one entry, the only one marked current. Depth becomes the
    // integer part of (depth + 0.005) x 100; value the same when scaled,
    // else its integer part. No sorting.
    static void AddHGUnit(talvero::HGUnitList& list, double depth, double value, int admixtureId,
                          int qualityId, int baseId, const QString& text, bool scale);

    // 0 everything below in turn; 1 layers and column kind of block 0;
    // 2 SPT-N values; 3 water levels; 4 first list of block 4; 5 the
    // estimates (second lists of blocks 1 to 4). The figures always stay.
    void Clear(int kind);

    static void DeleteCurrent(talvero::HGUnitList& list);
    static void DeleteMarked(talvero::HGUnitList& list);

    // Selection sort by ascending depth; equal depths may change order.
    static void SortByDepth(talvero::HGUnitList& list);

    // Entries whose [depth, value] overlaps [top, bottom].
    static int CountOverlaps(const talvero::HGUnitList& list, int top, int bottom);
    // Removes what CountOverlaps counts; for a single depth (top == bottom)
    // only the entries starting exactly there.
    static void DeleteOverlaps(talvero::HGUnitList& list, int top, int bottom);

    // Deepest of 0, every layer bottom, SPT-N depth and water-level depth.
    static int GetMaxDepth(const TPIn_Soil& block);

    // Soil name of layer `index` of block 0 composed from its figures in the
    // word order of the language base; empty when it cannot be composed.
    QString GetLayerText(int index, int languageBase) const;

    // Index of the first figure with this id and kind, -1 when none.
    int FindFigure(int id, int kind) const;

    // The text of a multi-line edit control (LF line breaks) kept as one
    // element with CR LF breaks, the form the DIMG writer splits.
    static void StoreMemoLines(QStringList& lines, const QString& memoText);
    // The elements joined for a multi-line edit control (LF line breaks).
    static QString ShowLinesInMemo(const QStringList& lines);

    // DIMG text: the borehole log of block 0 and the names and colours of
    // the colour classes. Writing also cuts each colour-class name at its
    // first comma in memory, so that memory agrees with what a reader gets.
    // With no writer nothing is written. Always true.
    bool WriteDimg(talvero::TextWriter* writer);
    // A .dps file or the default log: UTF-8 without byte-order mark, CR LF,
    // saved atomically. False, with a reason, when the file cannot be saved.
    [[nodiscard]] bool SaveDimgFile(const QString& path, QString* error = nullptr);
    // Reads a DIMG file into block 0 and the colour classes. A file without
    // the DIMG mark in its first line is legacy code page 932 and is read
    // through a converted copy named with "_cnv", which stays beside it.
    // False, with a reason, when the file cannot be read (block 0 untouched)
    // or is damaged (block 0 keeps what was read before the damage): a line
    // that cannot be read, a last line without its line end (cut inside; it
    // is not read), a layer without its end, a count of layers, SPT-N values
    // or water levels that the lines after it do not hold, or only some of
    // these three sections. lineStopped then tells the line (from 1) where reading
    // stopped, 0 when no line was read.
    [[nodiscard]] bool LoadDimgFile(const QString& path, QString* error = nullptr,
                                    int* lineStopped = nullptr);
    // Reads the lines of a press-in file's columnar section like
    // LoadDimgFile, without the mark test and the conversion.
    [[nodiscard]] bool ParseColumnar(const QStringList& lines, QString* error = nullptr);
};

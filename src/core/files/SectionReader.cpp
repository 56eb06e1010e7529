/*
 * Reads a sectioned press-in file line by line, filling one record per pile along with the shared
 * settings and soil column, and writes each pile of an older file out as a numbered current file.
 * mfReadSectionFormat opens the file with PressInLineReader and hands every line to
 * SectionReader::line. It then calls finishFile and uses the final state to decide whether the
 * file was whole, cut short or ended inside a section. Depending on that, it either names the
 * loaded record after the user's name or converts every pile through the writePilx hook or
 * mfWritePilx. SectionReader keeps the section state in one integer set by markers, and
 * sectionLine sends every other line to the parser of that state. Modes 0 and 1 read each row into
 * separate press-in and extraction sets, which are joined into the record at the row end (mode 1)
 * or at the next pile start or end of file (mode 0).
 */
#include "core/files/SectionReader.h"

#include "core/data/PInData.h"
#include "core/files/IniLines.h"
#include "core/files/OldRows.h"
#include "core/files/PilxWriter.h"
#include "core/files/PressInLines.h"
#include "core/files/SampleRows.h"
#include "core/platform/Folders.h"
#include "core/platform/Numbers.h"
#include "core/platform/TextFile.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <string_view>
#include <vector>

using namespace talvero;

namespace {

// Pairs a section marker with the state that line() sets when a line holds it; these markers do
// nothing else.
struct StateMarker {
    const char* marker;
    int state;
};

// Markers that only move the section state.
constexpr StateMarker kStateMarkers[] = {
    {"[INI_END]", 19},           {"[NUM_OBJ_START]", 20},   {"[NUM_OBJ_END]", 29},
    {"[SET_INF_START]", 30},     {"[SET_INF_END]", 39},     {"[SET_RDEP_START]", 40},
    {"[SET_RDEP_END]", 49},      {"[SET_UNIT_START]", 50},  {"[SET_UNIT_END]", 54},
    {"[SET_PPTUNIT_START]", 55}, {"[SET_PPTUNIT_END]", 57}, {"[GSOIL_DATA_START]", 58},
    {"[GSOIL_DATA_END]", 59},    {"[ITEMLIST_START]", 60},  {"[ITEMLIST_END]", 69},
};

// Opens a pile exactly as [INI_START] does; it is kept as a QString because it is not Latin-1.
const QString kFirstSettings = QStringLiteral(u"初期設定:");

// Turns the lines of one file into records, one per pile, with the last record always the one
// being filled. mState is -1 until the first marker, then the value the last marker gave: 10 head,
// 30 or 31 set information, 50 and 55 units, 58 ground layers, 70 rows, 80 borehole log, or an end
// value.
class SectionReader {
public:
    SectionReader(int dataMode, int formatVersion, TNVOXSetup& settings, TPIn_Histogram& soil,
                  std::unique_ptr<TPIn_Data>& slot, bool writeOut)
        : mMode(dataMode), mVersion(formatVersion), mSettings(settings), mSoil(soil), mWriteOut(writeOut)
    {
        // The slot's record becomes the first pile; the slot stays empty until the guard in
        // mfReadSectionFormat moves the last record back.
        mRecords.push_back(std::move(slot));
        // An empty slot gets a fresh record, so mRecords is never empty and record() is always
        // valid.
        if (!mRecords.back())
            mRecords.back() = std::make_unique<TPIn_Data>();
    }

    // False at the first damaged line.
    bool line(const QString& text);
    // The same for a line of the file: a sample row of the current rows is
    // parsed from its bytes, any other line is decoded first.
    bool line(std::string_view bytes, const PressInLineReader& file);
    void finishFile();
    bool pileSeen() const { return mPileSeen; }
    int state() const { return mState; }
    std::vector<std::unique_ptr<TPIn_Data>>& records() { return mRecords; }

private:
    // Files of the current layout name a section only at the start of a
    // line, so a user text can never open one; older layouts need the
    // anywhere-in-the-line rule.
    bool strict() const { return mMode >= 11; }
    bool has(const QString& text, QLatin1StringView marker) const
    {
        return strict() ? text.startsWith(marker) : text.contains(marker);
    }
    bool has(const QString& text, const QString& marker) const
    {
        return strict() ? text.startsWith(marker) : text.contains(marker);
    }
    // Rows of the 91-column layout: data mode 10 or above with format version 0, so mode 10 rows
    // count although mode 10 is not strict.
    bool currentRows() const { return mMode >= 10 && mVersion == 0; }
    // The pile now being read, since pileStart appends each new one at the back.
    TPIn_Data& record() { return *mRecords.back(); }

    void pileStart();
    void rowStart();
    void rowEnd();
    bool sectionLine(const QString& text);
    bool iniLine(const QString& text);
    bool setInfoLine(const QString& text);
    bool unitLine(const QString& text, TScaleUnit* units, int count, bool lastTakesRest);
    bool groundLayerLine(const QString& text);
    bool rowLine(const QString& text);
    void applySetInfo(TPIn_Unit& sample);
    void mergeSets();
    void completeMode0Pile();

    const int mMode;
    const int mVersion;
    TNVOXSetup& mSettings;
    TPIn_Histogram& mSoil;
    const bool mWriteOut;

    int mState = -1;
    bool mPileSeen = false;
    std::vector<std::unique_ptr<TPIn_Data>> mRecords;
    // Modes 0 and 1: each row gives one press-in and one extraction sample.
    TPIn_Data mPressInSet;
    TPIn_Data mExtractionSet;
    // Entries of the last set-information section, applied by depth to rows of mode 1 and of mode
    // 2 version 4.
    std::vector<std::unique_ptr<TPIn_Unit>> mSetInfo;
    // Entry applied to the latest sample; it only moves forward, by at most one per sample.
    std::size_t mSetInfoIndex = 0;
    // Size of mSetInfo when the rows section started.
    std::size_t mSetInfoCount = 0;
    // Lines between [COLUMNAR START] and [COLUMNAR END], handed to the soil column at the end
    // marker.
    QStringList mColumnar;
};

// True when no marker can be in the line, so that in the rows section it
// can only be a row: a marker starts with "[" (the first-settings marker
// with a non-ASCII character), and older layouts look for them, and for
// "_end", anywhere in the line.
bool plainRow(std::string_view bytes, bool strict)
{
    // Only the first byte is checked: the caller has made sure the line is not empty.
    if (strict)
        return bytes.front() != '[' && static_cast<unsigned char>(bytes.front()) < 0x80;
    return !hasMarkerCharacter(bytes);
}

bool SectionReader::line(std::string_view bytes, const PressInLineReader& file)
{
    // Fast path for a row of the current rows, parsed from its bytes without decoding. Empty lines
    // and lines that might hold a marker take the decoded path, where an empty row line is
    // skipped.
    if (mState == 70 && currentRows() && !bytes.empty() && plainRow(bytes, strict())) {
        auto sample = std::make_unique<TPIn_Unit>(0, 0);
        // A depth that fails isPlausibleDepth counts as damage, just like a token that is not a
        // number.
        if (!ParseGraphLine(record(), *sample, bytes, mMode) || !isPlausibleDepth(sample->mDepth))
            return false;
        record().mUnits.push_back(std::move(sample));
        return true;
    }
    return line(file.text(bytes));
}

bool SectionReader::line(const QString& text)
{
    // Inside the head of a current file only its end marker counts: the
    // values are user texts.
    if (strict() && mState == 10) {
        if (has(text, QLatin1StringView("[INI_END]"))) {
            mState = 19;
            return true;
        }
        return sectionLine(text);
    }

    if (has(text, QLatin1StringView("[PILE_NUM]"))) {
        // sliced(10) drops the 10 characters of "[PILE_NUM]"; a number that does not parse gives
        // pile 1.
        record().mPileNum = parseInt(QStringView(text).sliced(10).trimmed()).value_or(1);
        return true;
    }
    if (has(text, QLatin1StringView("[INI_START]")) || has(text, kFirstSettings)) {
        pileStart();
        return true;
    }
    // Checked before the row markers, so a line of an older file holding one of these markers and
    // also "_end" only moves the state.
    for (const StateMarker& m : kStateMarkers) {
        if (has(text, QLatin1StringView(m.marker))) {
            mState = m.state;
            return true;
        }
    }
    // In older layouts any line containing a lower-case "_end" also starts the rows, clearing the
    // rows read so far for this pile.
    if (has(text, QLatin1StringView("[GRAPH_START]"))
        || (!strict() && text.contains(QLatin1StringView("_end")))) {
        rowStart();
        return true;
    }
    if (has(text, QLatin1StringView("[GRAPH_END]")) || has(text, QLatin1StringView("[NOW_GRAPH_END]"))) {
        rowEnd();
        return true;
    }
    if (has(text, QLatin1StringView("[COLUMNAR START]"))) {
        mState = 80;
        return true;
    }
    if (has(text, QLatin1StringView("[COLUMNAR END]"))) {
        mState = 89;
        // A damaged borehole log keeps what could be read; the press-in
        // data does not depend on it.
        static_cast<void>(mSoil.ParseColumnar(mColumnar));
        mColumnar.clear();
        return true;
    }
    // Each graph-list marker fills one of the settings' integer lists, parsed with the line list
    // it belongs to.
    struct ListMarker {
        const char* marker;
        QList<int>& list;
        const LineList& lines;
    };
    // The closing bracket keeps "[SELECT GRAPH]" from matching a "[SELECT GRAPH C]" line, so the
    // order of the entries does not matter.
    const ListMarker lists[] = {
        {"[SELECT GRAPH]", mSettings.SelI, mSettings.LinesI},
        {"[VISIBLE GRAPH]", mSettings.ChkI, mSettings.LinesI},
        {"[SELECT GRAPH C]", mSettings.SelC, mSettings.LinesC},
        {"[VISIBLE GRAPH C]", mSettings.ChkC, mSettings.LinesC},
    };
    for (const ListMarker& l : lists) {
        if (has(text, QLatin1StringView(l.marker))) {
            ParseIntList(l.list, text, mMode, mVersion, l.lines);
            return true;
        }
    }
    if (has(text, QLatin1StringView("[PILER NAME]"))) {
        // mid(12) skips the 12 characters of "[PILER NAME]"; the rest of the line is kept
        // untrimmed.
        record().mPilerName = text.mid(12);
        return true;
    }
    if (has(text, QLatin1StringView("[PILER NUMBER]"))) {
        // mid(14) skips the 14 characters of "[PILER NUMBER]".
        record().mPilerNumber = text.mid(14);
        return true;
    }
    return sectionLine(text);
}

void SectionReader::pileStart()
{
    mState = 10;
    // The first pile fills the record already in mRecords; each later pile start closes the
    // previous pile and appends a fresh record.
    if (!mPileSeen) {
        mPileSeen = true;
        return;
    }
    // Mode 0 joins the previous pile's two sets into that pile before record() moves on to the new
    // one.
    if (mMode == 0)
        completeMode0Pile();
    mRecords.push_back(std::make_unique<TPIn_Data>());
}

void SectionReader::rowStart()
{
    mState = 70;
    // A second row start for the same pile discards the rows read before it.
    record().mUnits.clear();
    mSetInfoIndex = 0;
    mSetInfoCount = mSetInfo.size();
    if (mMode == 0 || mMode == 1) {
        mPressInSet.mUnits.clear();
        mExtractionSet.mUnits.clear();
    }
}

void SectionReader::rowEnd()
{
    mState = 79;
    // Other modes have already put their rows in the record, or join them later (mode 0).
    if (mMode != 1)
        return;
    DropZeroTimeUnits(mPressInSet, 0);
    DropZeroTimeUnits(mExtractionSet, 1);
    mergeSets();
    DeriveFlags(record());
    // The merged samples get their set information afresh from the first entry, in merged order.
    mSetInfoIndex = 0;
    for (const auto& sample : record().mUnits)
        applySetInfo(*sample);
    mPressInSet.mUnits.clear();
    mExtractionSet.mUnits.clear();
}

// Interleaves the two sets by time. When the phase changes, the last sample
// of the phase that resumes is repeated, so that each line of the graph
// continues from where its phase left off.
void SectionReader::mergeSets()
{
    auto& in = mPressInSet.mUnits;
    auto& out = mExtractionSet.mUnits;
    auto& target = record().mUnits;
    std::size_t i = 0;
    std::size_t j = 0;
    const TPIn_Unit* lastIn = nullptr;
    const TPIn_Unit* lastOut = nullptr;
    bool previousIn = false;
    bool previousOut = false;
    while (i < in.size() || j < out.size()) {
        // Press-in wins ties in time; once one set is used up, the other is taken to its end.
        if (j >= out.size() || (i < in.size() && in[i]->mTime <= out[j]->mTime)) {
            TPIn_Unit* sample = in[i].get();
            // Back to press-in after extraction: the last press-in sample is repeated only when
            // the new one is deeper. For example, press-in at times 1, 2 and 5 with extraction at
            // 3 and 4 gives 1, 2, 3, 4, then a copy of 2 (when 5 is deeper), then 5.
            if (previousOut && lastIn && sample->GetDepth() > lastIn->GetDepth())
                target.push_back(std::make_unique<TPIn_Unit>(*lastIn));
            previousOut = false;
            previousIn = true;
            target.push_back(std::move(in[i++]));
            // The pointer stays valid because the sample moved into target keeps its address.
            lastIn = sample;
        } else {
            TPIn_Unit* sample = out[j].get();
            // Back to extraction after press-in: the last extraction sample is repeated whenever
            // there is one, so the first extraction sample repeats nothing.
            if (previousIn && lastOut) {
                target.push_back(std::make_unique<TPIn_Unit>(*lastOut));
                previousIn = false;
            }
            previousOut = true;
            target.push_back(std::move(out[j++]));
            lastOut = sample;
        }
    }
    // Both sets now hold only emptied pointers.
    in.clear();
    out.clear();
}

void SectionReader::completeMode0Pile()
{
    auto& target = record().mUnits;
    // Press-in samples in read order, then extraction samples in reverse, appended after whatever
    // the record already holds.
    for (auto& sample : mPressInSet.mUnits)
        target.push_back(std::move(sample));
    for (auto it = mExtractionSet.mUnits.rbegin(); it != mExtractionSet.mUnits.rend(); ++it)
        target.push_back(std::move(*it));
    mPressInSet.mUnits.clear();
    mExtractionSet.mUnits.clear();
}

void SectionReader::applySetInfo(TPIn_Unit& sample)
{
    // A set-information section between the row start and the row end
    // refills the list, which may then be shorter than it was at the start.
    const std::size_t count = std::min(mSetInfoCount, mSetInfo.size());
    if (count == 0)
        return;
    // Clamped because a shorter list may have left the index past its end.
    mSetInfoIndex = std::min(mSetInfoIndex, count - 1);
    // Steps to the next entry once the sample is at least as deep as it, at most one entry per
    // sample. With entries at depths 0, 100 and 200, samples at 50, 150 and 250 take entries 0, 1
    // and 2; samples at 50 then 250 take entries 0 and 1.
    if (mSetInfoIndex + 1 < count && sample.GetDepth() >= mSetInfo[mSetInfoIndex + 1]->mDepth)
        ++mSetInfoIndex;
    CopyRdepSettings(sample, *mSetInfo[mSetInfoIndex]);
}

bool SectionReader::sectionLine(const QString& text)
{
    switch (mState) {
    case 10: return iniLine(text);
    case 30:
    case 31: return setInfoLine(text);
    // Display units are read only with the write-out flag; otherwise the lines are accepted
    // unread.
    case 50: return !mWriteOut || unitLine(text, &mSettings.Units[0], int(mSettings.Units.size()), true);
    case 55:
        // Only mode 11 and above parses these, and the last Units_PA entry is never filled from
        // the line.
        return mMode < 11
               || unitLine(text, &mSettings.Units_PA[0], int(mSettings.Units_PA.size()) - 1, false);
    case 58: return mMode < 11 || groundLayerLine(text);
    case 70: return text.isEmpty() || rowLine(text);
    case 80: mColumnar.append(text); return true;
    // Lines in any other state, including those before the first marker, are accepted and ignored.
    default: return true;
    }
}

bool SectionReader::iniLine(const QString& text)
{
    if (mMode == 0) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        // No colon, or a key that is not a number, gives key -1, and the mode 0 parser decides
        // whether the line is damaged.
        const int key = colon < 0 ? -1 : parseInt(QStringView(text).first(colon).trimmed()).value_or(-1);
        const QStringView value = colon < 0 ? QStringView() : QStringView(text).sliced(colon + 1);
        return ParseIniLineM0(key, value, mSettings, record());
    }
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    int key = 0;
    QStringView value;
    // The key is the number between the first three characters and "=". A line of three letters
    // followed by 7=5 gives key 7 and value 5; an "=" before index 3 gives key 0 with an empty
    // value.
    if (equals >= 3) {
        key = parseInt(QStringView(text).sliced(3, equals - 3).trimmed()).value_or(0);
        value = QStringView(text).sliced(equals + 1);
    }
    // Mode 10 lines with keys above 36, and any mode and version not listed, are dropped.
    if (mVersion == 0 && (mMode == 11 || (mMode == 10 && key <= 36)))
        ParseIniLineV11(key, value, mSettings, record(), mMode);
    else if (mMode == 1)
        ParseIniLineM1(key, value, mSettings, record());
    else if (mMode == 2 && mVersion == 4)
        ParseIniLineM2V4(key, value, mSettings, record());
    else if (mMode == 2 && mVersion == 5)
        ParseIniLineM2V5(key, value, mSettings, record());
    else if (mMode == 2 && mVersion == 6)
        ParseIniLineM2V6(key, value, mSettings, record());
    // Head lines of these modes never stop the read.
    return true;
}

bool SectionReader::setInfoLine(const QString& text)
{
    const bool parsed = mMode == 1 || (mMode == 2 && mVersion == 4);
    // In a parsing mode, the first line of a set-information section replaces the list left by an
    // earlier section, and state 31 keeps later lines from clearing it again. This runs before the
    // empty-line check, so an empty first line also clears the list.
    if (parsed && mState == 30) {
        mSetInfo.clear();
        mState = 31;
    }
    if (text.isEmpty())
        return true;
    auto entry = std::make_unique<TPIn_Unit>(0, 0);
    if (mMode == 1)
        ParseRdepLine(*entry, text);
    else if (mMode == 2 && mVersion == 4)
        ParseRdepLineX10(*entry, text);
    mSetInfo.push_back(std::move(entry));
    return true;
}

// Exponents separated by ","; the line is read no further once `count`
// units have one. With lastTakesRest the text after the last "," fills the
// one unit still left at the end of the line.
bool SectionReader::unitLine(const QString& text, TScaleUnit* units, int count, bool lastTakesRest)
{
    int next = 0;
    qsizetype start = 0;
    auto take = [&](qsizetype end) {
        const auto exponent = parseInt(QStringView(text).sliced(start, end - start).trimmed());
        // A token parseInt rejects makes the whole line damaged; units filled before it keep their
        // new exponents.
        if (!exponent)
            return false;
        units[next++].mExponent = *exponent;
        start = end + 1;
        return true;
    };
    // For "3,6,9" with count 3 and lastTakesRest, the commas take 3 and 6 and the final character
    // takes 9; without lastTakesRest the 9 has no closing comma and is not read. Units past the
    // last value keep their exponents.
    for (qsizetype i = 0; i < text.size() && next < count; ++i) {
        if (text.at(i) == QLatin1Char(',')) {
            if (!take(i))
                return false;
        } else if (lastTakesRest && i + 1 == text.size() && next + 1 == count) {
            if (!take(i + 1))
                return false;
        }
    }
    return true;
}

bool SectionReader::groundLayerLine(const QString& text)
{
    const QStringView line(text);
    // Fields are top, bottom, kind and value: three commas are required, and the value is
    // everything after the third.
    const qsizetype c1 = line.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : line.indexOf(QLatin1Char(','), c1 + 1);
    const qsizetype c3 = c2 < 0 ? -1 : line.indexOf(QLatin1Char(','), c2 + 1);
    if (c3 < 0)
        return false;
    const auto top = parseInt(line.first(c1).trimmed());
    const auto bottom = parseInt(line.sliced(c1 + 1, c2 - c1 - 1).trimmed());
    const auto kind = parseInt(line.sliced(c2 + 1, c3 - c2 - 1).trimmed());
    const auto value = parseDouble(line.sliced(c3 + 1).trimmed());
    if (!top || !bottom || !kind || !value)
        return false;
    Soil_Data layer;
    layer.Top = *top;
    layer.Bottom = *bottom;
    layer.Kind = *kind;
    layer.Value = *value;
    // Appended to a list that mfReadSectionFormat clears at the start of each read.
    mSettings.GSoil_Data.append(layer);
    return true;
}

bool SectionReader::rowLine(const QString& text)
{
    if (currentRows()) {
        auto sample = ParseGraphLine(record(), text, mMode);
        if (!sample || !isPlausibleDepth(sample->mDepth))
            return false;
        record().mUnits.push_back(std::move(sample));
        return true;
    }
    // Each older row yields two samples from the same line, column set 0 for press-in and 1 for
    // extraction. Both must parse and have plausible depths, or neither is kept.
    if (mMode == 0 || mMode == 1) {
        auto in = std::make_unique<TPIn_Unit>(0, 0);
        auto out = std::make_unique<TPIn_Unit>(0, 0);
        const bool ok = mMode == 0 ? ParseGraphLineM0(*in, text, 0) && ParseGraphLineM0(*out, text, 1)
                                   : ParseGraphLineM1(*in, text, 0, mVersion)
                                         && ParseGraphLineM1(*out, text, 1, mVersion);
        if (!ok || !isPlausibleDepth(in->mDepth) || !isPlausibleDepth(out->mDepth))
            return false;
        mPressInSet.mUnits.push_back(std::move(in));
        mExtractionSet.mUnits.push_back(std::move(out));
        return true;
    }
    // Rows of other modes and versions are accepted and ignored.
    if (mMode != 2 || mVersion < 4 || mVersion > 6)
        return true;
    auto sample = std::make_unique<TPIn_Unit>(0, 0);
    const bool ok = mVersion == 4   ? ParseGraphLineM2V4(*sample, text)
                    : mVersion == 5 ? ParseGraphLineM2V5(*sample, text)
                                    : ParseGraphLineM2V6(*sample, text);
    if (!ok || !isPlausibleDepth(sample->mDepth))
        return false;
    // Version 4 gets set information as each row is read, since rowEnd does no work for mode 2.
    if (mVersion == 4)
        applySetInfo(*sample);
    record().mUnits.push_back(std::move(sample));
    return true;
}

void SectionReader::finishFile()
{
    // Mode 0's last pile is joined here, because no later pile start does it.
    if (mMode == 0 && mPileSeen)
        completeMode0Pile();
    mSetInfo.clear();
}

// A file cut short: the totals of its head describe the whole pile, so they
// are taken from the rows that were read instead.
void takeTotalsFromRows(TPIn_Data& record)
{
    // With no rows, the time, depth and water totals all become zero.
    const TPIn_Unit* last = record.GetCount() > 0 ? record.mUnits.back().get() : nullptr;
    record.mLastTime = last ? last->mTime : 0;
    record.mLastDepth = last ? last->mDepth : 0;
    record.mWaterTotal = last ? last->mCur.mWaterTotal : 0.0;
}

} // namespace

QString talvero::numberedPilxName(const QString& givenName, int n)
{
    QString base = givenName;
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A "." in a folder name is no extension.
    if (dot > base.lastIndexOf(QLatin1Char('/')))
        base.truncate(dot);
    // The number has at least two digits: "D:/a.b/site.pil" with n 3 gives "D:/a.b/site_P03.pilx",
    // and "D:/a.b/site" gives the same; n 123 gives "_P123".
    return base + QStringLiteral("_P%1.pilx").arg(n, 2, 10, QLatin1Char('0'));
}

QString talvero::writableGivenName(const QString& givenName)
{
    const QFileInfo given(givenName);
    if (canCreateFilesIn(given.absolutePath()))
        return givenName;
    // A folder that cannot be made shows when the first pile is written.
    static_cast<void>(ensureFolder(dataFolder()));
    // Only the file name is kept, placed in the data folder.
    return pathBeside(dataFolder(), given.fileName());
}

bool mfReadSectionFormat(const QString& fileToRead, int dataMode, int formatVersion, TNVOXSetup& settings,
                         TPIn_Histogram& soil, std::unique_ptr<TPIn_Data>& slot, const QString& givenName,
                         bool writeOut, const SectionReadHooks& hooks)
{
    // Ground layers from any earlier read are dropped, since groundLayerLine only appends.
    settings.GSoil_Data.clear();
    SectionReader reader(dataMode, formatVersion, settings, soil, slot, writeOut);
    auto& records = reader.records();
    // Whatever happens, the slot ends up with the last pile read.
    struct SlotGuard {
        std::unique_ptr<TPIn_Data>& slot;
        std::vector<std::unique_ptr<TPIn_Data>>& records;
        // records is never empty, so back() exists here even after the erase at the end.
        ~SlotGuard() { slot = std::move(records.back()); }
    } guard{slot, records};

    const bool currentLayout = dataMode >= 11 && formatVersion == 0;
    PressInLineReader file(fileToRead, currentLayout);
    long long count = 0;
    // Reports where reading stopped and yields false, so each damage exit is a single return.
    auto stopped = [&hooks](long long line) {
        if (hooks.stoppedAt)
            hooks.stoppedAt(line);
        return false;
    };
    if (!file.open())
        return stopped(0);

    bool cancelled = false;
    std::string_view line;
    while (file.next(line)) {
        if (hooks.cancelled && hooks.cancelled()) {
            cancelled = true;
            break;
        }
        // count is the 1-based number of the line now being handled; the UI is yielded to on every
        // 1000th line.
        if (++count % 1000 == 0 && hooks.yield)
            hooks.yield();
        if (!reader.line(line, file))
            return stopped(count);
    }
    // A read error reports the last line handed to the reader.
    if (file.failed())
        return stopped(count);
    // A Cancel pressed during the yield at the last line still counts.
    cancelled = cancelled || (hooks.cancelled && hooks.cancelled());
    // Runs even after a cancel, so mode 0's last pile is joined before the slot gets it.
    reader.finishFile();
    if (cancelled)
        return false;

    // A short file counts as cut short only once a marker has been met.
    const bool cutShort = file.cutShort() && reader.state() != -1;
    // In C++, -1 % 10 is -1, so a file with no marker is never closed. States ending in 0 (such as
    // rows) or 9 count as closed; states such as 31, 55 or 58 do not.
    const int remainder = reader.state() % 10;
    const bool closed = remainder == 0 || remainder == 9;
    // The partial last line the reader left out is counted, so stoppedAt names it.
    const long long lastLine = count + (file.lastLineLeftOut() ? 1 : 0);
    // Only the last pile can have been cut; the piles before it were closed
    // by the start of the next.
    if (cutShort)
        takeTotalsFromRows(*records.back());
    if (reader.state() != -1) {
        const bool current = (dataMode >= 10 && formatVersion == 0) || (dataMode == 2 && formatVersion == 6);
        // A current file is read in place; a damaged one is only read, never
        // converted: its record takes the name the user gave.
        if ((current && fileToRead == givenName) || cutShort || !closed) {
            records.back()->mFilePath = givenName;
        } else if (reader.pileSeen()) {
            const QString baseName = writableGivenName(givenName);
            if (baseName != givenName && hooks.writingElsewhere)
                hooks.writingElsewhere(QFileInfo(baseName).absolutePath());
            const int total = static_cast<int>(records.size());
            if (hooks.pilesWritten)
                hooks.pilesWritten(0, total);
            for (int n = 0; n < total; ++n) {
                if (hooks.cancelled && hooks.cancelled())
                    return false;
                TPIn_Data& record = *records[static_cast<std::size_t>(n)];
                // Each pile is written with its own start depth in the shared settings, so
                // afterwards the settings hold the last pile's.
                settings.StartDepth = record.mStartDepth;
                const QString name = numberedPilxName(baseName, n + 1);
                record.mFilePath = name;
                const bool written = hooks.writePilx ? hooks.writePilx(name, record)
                                                     : mfWritePilx(name, &record, settings, &soil);
                if (!written)
                    return false;
                // Only the last pile stays loaded; the others need no memory once written.
                if (n + 1 < total)
                    records[static_cast<std::size_t>(n)].reset();
                if (hooks.pilesWritten)
                    hooks.pilesWritten(n + 1, total);
                if (hooks.yield)
                    hooks.yield();
            }
            if (hooks.cancelled && hooks.cancelled())
                return false;
        }
    }
    // Only the last pile stays; earlier entries may already be null after being written.
    if (records.size() > 1)
        records.erase(records.begin(), records.end() - 1);

    // A file cut short returns true after telling cutShort, with stoppedAt given the cut line.
    if (cutShort) {
        if (hooks.cutShort)
            hooks.cutShort();
        if (hooks.stoppedAt)
            hooks.stoppedAt(lastLine);
        return true;
    }
    // A closed file returns true; one ending inside a section reports its last line and returns
    // false.
    return closed || stopped(lastLine);
}

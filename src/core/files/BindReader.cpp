#include "core/files/BindReader.h"

#include "core/data/PInData.h"
#include "core/files/PressInLines.h"
#include "core/files/SampleRows.h"
#include "core/platform/TextFile.h"

#include <QStringList>
#include <algorithm>
#include <string_view>

using namespace talvero;

namespace {

bool noMachine(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("0");
}

// Names are compared as the user's locale compares texts.
bool sameName(const QString& a, const QString& b)
{
    return QString::localeAwareCompare(a, b) == 0;
}

class BindSectionReader {
public:
    BindSectionReader(BindLayout layout, const TPIn_Data& record, const BindHooks& hooks, BoundRows& rows)
        : mLayout(layout), mRecord(record), mHooks(hooks), mRows(rows)
    {
        // Rows are parsed against a stand-in that has the record's resume
        // point, so that the record itself stays untouched.
        mScratch.mResumeTime = record.mResumeTime;
        mScratch.mResumeDepth = record.mResumeDepth;
        mNames.currentName = record.mPilerName;
        mNames.currentNumber = record.mPilerNumber;
    }

    // False when the read must end with false.
    bool line(const QString& text);
    // The same for a line of the file: a row is parsed from its bytes, any
    // other line is decoded first.
    bool line(std::string_view bytes, const PressInLineReader& file);
    int state() const { return mState; }
    int machineLines() const { return mMachineLines; }
    const BindNames& names() const { return mNames; }
    bool declined() const { return mDeclined; }
    bool untimed() const { return mScratch.mTimeColumn == 0; }

private:
    // As in the sectioned reader: the current layout names a section only at
    // the start of a line, so that a user text can never open one.
    bool has(const QString& text, QLatin1StringView marker) const
    {
        return mLayout == BindLayout::Current ? text.startsWith(marker) : text.contains(marker);
    }
    // A row as text or as the bytes of the file.
    template <class Row>
    bool row(const Row& row);

    const BindLayout mLayout;
    const TPIn_Data& mRecord;
    const BindHooks& mHooks;
    BoundRows& mRows;
    TPIn_Data mScratch;
    BindNames mNames;
    int mState = -1;
    int mMachineLines = 0;
    bool mMatch = false;
    bool mDeclined = false;
};

// True when no marker can be in the line (as in the sectioned reader): the
// current layout looks for them at the start of a line only, the older one
// for them and for "_end" anywhere.
bool plainRow(std::string_view bytes, bool current)
{
    return current ? bytes.front() != '[' : !hasMarkerCharacter(bytes);
}

bool BindSectionReader::line(std::string_view bytes, const PressInLineReader& file)
{
    if (mState == 70 && !bytes.empty() && plainRow(bytes, mLayout == BindLayout::Current))
        return row(bytes);
    return line(file.text(bytes));
}

bool BindSectionReader::line(const QString& text)
{
    if (has(text, QLatin1StringView("[PILER NAME]"))) {
        ++mMachineLines;
        mNames.selectedName = text.mid(12);
        if (!noMachine(mRecord.mPilerName) && sameName(mRecord.mPilerName, mNames.selectedName))
            mMatch = true;
        return true;
    }
    if (has(text, QLatin1StringView("[PILER NUMBER]"))) {
        ++mMachineLines;
        mNames.selectedNumber = text.mid(14);
        if (noMachine(mRecord.mPilerNumber))
            mMatch = false;
        else
            mMatch = mMatch && sameName(mRecord.mPilerNumber, mNames.selectedNumber);
        // Asked before any row is read, so that No costs no reading.
        if (!mMatch && !(mHooks.confirm && mHooks.confirm(mNames))) {
            mDeclined = true;
            return false;
        }
        return true;
    }
    if (has(text, QLatin1StringView("[GRAPH_START]"))
        || (mLayout != BindLayout::Current && text.contains(QLatin1StringView("_end")))) {
        mState = 70;
        return true;
    }
    if (has(text, QLatin1StringView("[GRAPH_END]")) || has(text, QLatin1StringView("[NOW_GRAPH_END]"))) {
        mState = 79;
        return true;
    }
    if (mState == 70 && !text.isEmpty())
        return row(text);
    return true;
}

template <class Row>
bool BindSectionReader::row(const Row& row)
{
    const int mode = mLayout == BindLayout::Mode10 ? 10 : 11;
    auto sample = std::make_unique<TPIn_Unit>(0, 0);
    if (!ParseBindGraphLine(mScratch, *sample, row, mode) || !isPlausibleDepth(sample->mDepth))
        return false;
    mRows.samples.push_back(std::move(sample));
    return true;
}

} // namespace

BindLayout talvero::bindLayoutOf(int dataMode, int formatVersion)
{
    if (formatVersion != 0)
        return BindLayout::Refused;
    if (dataMode >= 11)
        return BindLayout::Current;
    if (dataMode == 10)
        return BindLayout::Mode10;
    return BindLayout::Refused;
}

bool mfReadBindSections(const QString& fileToRead, BindLayout layout, const TPIn_Data& record,
                        const BindHooks& hooks, BoundRows& rows)
{
    rows = BoundRows();
    if (layout == BindLayout::Refused)
        return false;
    PressInLineReader file(fileToRead, layout == BindLayout::Current);
    if (!file.open())
        return false;

    BindSectionReader reader(layout, record, hooks, rows);
    long long count = 0;
    bool ok = true;
    bool cancelled = false;
    std::string_view line;
    while (file.next(line)) {
        if (hooks.cancelled && hooks.cancelled()) {
            cancelled = true;
            ok = false;
            break;
        }
        if (++count % 1000 == 0 && hooks.yield)
            hooks.yield();
        if (!reader.line(line, file)) {
            ok = false;
            break;
        }
    }
    if (file.failed()) {
        rows = BoundRows();
        return false;
    }
    // A Cancel pressed during the yield at the last line still counts.
    if (hooks.cancelled && hooks.cancelled()) {
        cancelled = true;
        ok = false;
    }
    const int remainder = reader.state() % 10;
    if (ok && remainder != 0 && remainder != 9)
        ok = false;
    // A file that did not name its machine exactly once is asked about now.
    bool declined = reader.declined();
    if (ok && reader.machineLines() != 2 && !(hooks.confirm && hooks.confirm(reader.names()))) {
        declined = true;
        ok = false;
    }
    if (!cancelled && !declined && hooks.cutShort) {
        // A read that stopped at a damaged row still tells how the file ends.
        file.skipRest();
        if (!file.failed() && file.cutShort())
            hooks.cutShort();
    }
    if (!ok) {
        rows = BoundRows();
        return false;
    }
    rows.untimedRow = reader.untimed();
    return true;
}

void talvero::appendBoundRows(TPIn_Data& record, BoundRows& rows)
{
    for (auto& sample : rows.samples) {
        record.mUnits.push_back(std::move(sample));
        // Only the depth range's growth is reported; the window rebuilds all.
        static_cast<void>(record.ApplyLoadedUnit());
    }
    if (rows.untimedRow)
        record.mTimeColumn = 0;
    rows = BoundRows();
}

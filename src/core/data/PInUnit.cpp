/*
 * Stores one sample: its time and depth live in the unit and are mirrored into each of its four
 * blocks. Flags and values are reached by index or item-id ranges that map onto block arrays.
 * FlagField and ItemField translate an index or id into storage, and the setters go through them.
 * ReaderOf resolves an id once to a byte offset within a sample, so Read can fetch the same item
 * from many samples. Each method here that changes time or depth, copying included, ends in
 * syncBlockCopies.
 */
#include "core/data/PInUnit.h"

#include <cstring>

using namespace talvero;

TPIn_Unit::TPIn_Unit(std::int32_t time, std::int32_t depth) : mTime(time), mDepth(depth)
{
    // Clear leaves the acquisition time alone, so it is zeroed separately.
    mCur.mAcqTime = 0;
    Clear();
    syncBlockCopies();
}

TPIn_Unit::TPIn_Unit(const TPIn_Unit& other)
    : mTime(other.mTime), mDepth(other.mDepth), mSts(other.mSts), mMeas(other.mMeas), mSet(other.mSet),
      mCur(other.mCur)
{
    // Resyncs because the public block copies in the source may differ from its own time and
    // depth.
    syncBlockCopies();
}

TPIn_Unit& TPIn_Unit::operator=(const TPIn_Unit& other)
{
    if (this != &other) {
        mTime = other.mTime;
        mDepth = other.mDepth;
        mSts = other.mSts;
        mMeas = other.mMeas;
        mSet = other.mSet;
        mCur = other.mCur;
        syncBlockCopies();
    }
    return *this;
}

// Anything that changes mTime or mDepth must call this, so that the block copies equal them.
void TPIn_Unit::syncBlockCopies()
{
    mSts.mTime = mMeas.mTime = mSet.mTime = mCur.mTime = mTime;
    mSts.mDepth = mMeas.mDepth = mSet.mDepth = mCur.mDepth = mDepth;
}

void TPIn_Unit::SetTime(std::int32_t time)
{
    mTime = time;
    syncBlockCopies();
}

void TPIn_Unit::SetDepth(std::int32_t depth)
{
    mDepth = depth;
    syncBlockCopies();
}

void TPIn_Unit::Clear()
{
    std::memset(mSts.mFlags, 0, sizeof mSts.mFlags);
    std::memset(mSts.mBits1, 0, sizeof mSts.mBits1);
    std::memset(mSts.mBits2, 0, sizeof mSts.mBits2);
    std::memset(mSts.mBits3, 0, sizeof mSts.mBits3);
    std::memset(mMeas.mValues, 0, sizeof mMeas.mValues);
    std::memset(mSet.mValues, 0, sizeof mSet.mValues);
    mSet.mForceLowest = 0;
    mSet.mTorqueLowestRaw = 0;
    mSet.mSettableMode = 0;
    std::memset(mCur.mValues, 0, sizeof mCur.mValues);
    mCur.mWaterTotal = 0.0;
    std::memset(mCur.mSetTorques, 0, sizeof mCur.mSetTorques);
    mCur.mAgTorqueLowest = 0;
    mCur.mChuckTorqueLowest = 0;
    mCur.mSpare520 = 0;
    std::memset(mCur.mSpares, 0, sizeof mCur.mSpares);
}

// Index 0 to 28 is a status flag, and 50 to 81, 100 to 163 and 200 to 263 are the three bit
// arrays: 105 gives mBits2[5]. Gaps such as 29 to 49 give null.
std::uint8_t* TPIn_Unit::FlagField(int index)
{
    if (index >= 0 && index < FlagCount)
        return &mSts.mFlags[index];
    if (index >= 50 && index < 50 + Bits1Count)
        return &mSts.mBits1[index - 50];
    if (index >= 100 && index < 100 + Bits2Count)
        return &mSts.mBits2[index - 100];
    if (index >= 200 && index < 200 + Bits3Count)
        return &mSts.mBits3[index - 200];
    return nullptr;
}

std::uint8_t TPIn_Unit::GetBitFlag(int index) const
{
    // FlagField is non-const only to hand out a writable pointer; here the byte is just read.
    const std::uint8_t* field = const_cast<TPIn_Unit*>(this)->FlagField(index);
    return field ? *field : 1;
}

// Ranges are checked before single ids: 410 gives mSet.mValues[10] and 511 gives
// mCur.mSetTorques[1], while 423 to 426 give null.
std::int32_t* TPIn_Unit::ItemField(int id)
{
    if (id >= MeasuredFirst && id < MeasuredFirst + MeasuredCount)
        return &mMeas.mValues[id - MeasuredFirst];
    if (id >= SetFirst && id < SetFirst + SetCount)
        return &mSet.mValues[id - SetFirst];
    if (id >= 500 && id < 500 + CurrentCount)
        return &mCur.mValues[id - 500];
    if (id >= 510 && id < 510 + SetTorqueCount)
        return &mCur.mSetTorques[id - 510];
    switch (id) {
    case 427: return &mSet.mForceLowest;
    case 428: return &mSet.mSettableMode;
    case 520: return &mCur.mSpare520;
    case 527: return &mCur.mAgTorqueLowest;
    case 528: return &mCur.mChuckTorqueLowest;
    default: return nullptr;
    }
}

// Ids are first folded onto stored ones: 612 reads 502, 630 reads the sample time through id 300,
// and 700 reads 500.
TPIn_Unit::ItemReader TPIn_Unit::ReaderOf(int id)
{
    // Comparison, reference and ground-condition lines read the same three
    // quantities of their own pile, so they map onto the current values.
    if (id >= 600 && id <= 608)
        id = 500;
    else if (id >= 609 && id <= 617)
        id = 502;
    else if (id >= 618 && id <= 626)
        id = 506;
    else if (id >= 627 && id <= 633)
        id = 300;
    switch (id) {
    case 526:
    case 700: id = 500; break;
    case 701: id = 502; break;
    case 702: id = 506; break;
    default: break;
    }

    // Offsets are taken from a sample of our own; only addresses are read.
    static TPIn_Unit probe(0, 0);
    const auto offsetOf = [](const void* field) {
        return static_cast<std::size_t>(static_cast<const char*>(field)
                                        - reinterpret_cast<const char*>(&probe));
    };
    ItemReader reader;
    // Id 519 needs a conversion of the 64-bit acquisition time, which a plain offset read cannot
    // do.
    if (id == 519) {
        reader.mKind = ItemReader::Kind::AcquisitionTime;
    } else if (id == 300) {
        reader.mKind = ItemReader::Kind::Field;
        reader.mOffset = offsetOf(&probe.mTime);
    } else if (const std::int32_t* field = probe.ItemField(id)) {
        reader.mKind = ItemReader::Kind::Field;
        reader.mOffset = offsetOf(field);
    }
    return reader;
}

bool TPIn_Unit::SetFlag(int index, std::uint8_t value)
{
    std::uint8_t* field = FlagField(index);
    if (!field)
        return false;
    *field = value;
    return true;
}

bool TPIn_Unit::SetItemValue(int id, std::int32_t value)
{
    std::int32_t* field = ItemField(id);
    if (!field)
        return false;
    *field = value;
    return true;
}

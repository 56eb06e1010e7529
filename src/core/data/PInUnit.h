// One press-in sample: a reading of the machine at one moment of driving a
// pile, addressed by the program-wide item ids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The deepest sample depth a file may hold, in millimetres either side of
// zero. No pile goes near a kilometre, so a larger value marks a damaged file;
// the bound also keeps graph lines, which hold one point per centimetre
// between samples, to a sane size.
namespace talvero {

inline constexpr std::int32_t kMaxSampleDepthMm = 1'000'000;
inline bool isPlausibleDepth(std::int32_t depthMm)
{
    return depthMm >= -kMaxSampleDepthMm && depthMm <= kMaxSampleDepthMm;
}

} // namespace talvero

class TPIn_Unit {
public:
    static constexpr int FlagCount = 29;  // ids 0..28
    static constexpr int Bits1Count = 32; // ids 50..81
    static constexpr int Bits2Count = 64; // ids 100..163
    static constexpr int Bits3Count = 64; // ids 200..263
    static constexpr int MeasuredFirst = 302;
    static constexpr int MeasuredCount = 28; // ids 302..329
    static constexpr int SetFirst = 400;
    static constexpr int SetCount = 23;      // ids 400..422
    static constexpr int CurrentCount = 10;  // ids 500..509
    static constexpr int SetTorqueCount = 4; // ids 510..513
    static constexpr int SpareCount = 9;

    struct StatusBlock {
        std::int32_t mTime = 0;
        std::int32_t mDepth = 0;
        std::uint8_t mFlags[FlagCount] = {};
        std::uint8_t mBits1[Bits1Count] = {};
        std::uint8_t mBits2[Bits2Count] = {};
        std::uint8_t mBits3[Bits3Count] = {};
    };
    struct MeasuredBlock {
        std::int32_t mTime = 0;
        std::int32_t mDepth = 0;
        std::int32_t mValues[MeasuredCount] = {}; // ids 302..329
    };
    struct SetBlock {
        std::int32_t mTime = 0;
        std::int32_t mDepth = 0;
        std::int32_t mValues[SetCount] = {}; // ids 400..422
        std::int32_t mForceLowest = 0;       // id 427
        std::int32_t mTorqueLowestRaw = 0;   // split into 527/528 by the pile record
        std::int32_t mSettableMode = 0;      // id 428
    };
    struct CurrentBlock {
        std::int32_t mTime = 0;
        std::int32_t mDepth = 0;
        std::int32_t mValues[CurrentCount] = {};       // ids 500..509
        double mWaterTotal = 0.0;                      // litres since the pile began
        std::int32_t mSetTorques[SetTorqueCount] = {}; // ids 510..513
        std::int32_t mAgTorqueLowest = 0;              // id 527
        std::int32_t mChuckTorqueLowest = 0;           // id 528
        std::int64_t mAcqTime = 0;                     // Unix seconds; id 519 reads the low 32 bits
        std::int32_t mSpare520 = 0;                    // id 520
        std::int32_t mSpares[SpareCount] = {};
    };

    std::int32_t mTime = 0;  // tenths of a second since acquisition began
    std::int32_t mDepth = 0; // millimetres, positive downwards
    StatusBlock mSts;
    MeasuredBlock mMeas;
    SetBlock mSet;
    CurrentBlock mCur;

    TPIn_Unit(std::int32_t time, std::int32_t depth);
    // Copies keep the block copies of time and depth equal to the copy's own.
    TPIn_Unit(const TPIn_Unit& other);
    TPIn_Unit& operator=(const TPIn_Unit& other);

    void SetTime(std::int32_t time);
    void SetDepth(std::int32_t depth);
    // Graph depth in centimetres (millimetres / 10, toward zero).
    std::int32_t GetDepth() const { return mDepth / 10; }
    // Every status byte and value to zero; time, depth and acquisition time stay.
    void Clear();

    // Status byte of a flag or bit-array index; 1 for any other index, so a
    // caller's status filter passes an unknown index.
    std::uint8_t GetFlag(int index) const
    {
        return index >= 0 && index < FlagCount ? mSts.mFlags[index] : GetBitFlag(index);
    }

    // Where an item's value lies in a sample, found once for reading it from
    // many samples.
    class ItemReader {
    public:
        std::int32_t Read(const TPIn_Unit& unit) const
        {
            switch (mKind) {
            case Kind::Field: {
                std::int32_t value;
                std::memcpy(&value, reinterpret_cast<const char*>(&unit) + mOffset, sizeof value);
                return value;
            }
            case Kind::AcquisitionTime:
                return static_cast<std::int32_t>(static_cast<std::uint32_t>(unit.mCur.mAcqTime));
            case Kind::None: break;
            }
            return 0;
        }

    private:
        friend class TPIn_Unit;
        enum class Kind : std::uint8_t {
            None,
            Field,
            AcquisitionTime
        };
        Kind mKind = Kind::None;
        std::size_t mOffset = 0;
    };
    static ItemReader ReaderOf(int id);
    // Value of an item id; 0 for ids that a sample does not hold.
    std::int32_t GetItemValue(int id) const { return ReaderOf(id).Read(*this); }

    // Writable storage of a flag index or of an item id that a sample stores
    // (302-329, 400-422, 427, 428, 500-513, 520, 527, 528); null otherwise.
    std::uint8_t* FlagField(int index);
    std::int32_t* ItemField(int id);
    // Stores through FlagField/ItemField; false (and nothing stored) for an
    // index or id without storage.
    [[nodiscard]] bool SetFlag(int index, std::uint8_t value);
    [[nodiscard]] bool SetItemValue(int id, std::int32_t value);

private:
    std::uint8_t GetBitFlag(int index) const;
    void syncBlockCopies();
};

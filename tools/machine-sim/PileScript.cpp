/*
 * Builds and reads the live samples the simulated piler sends. LiveSample packs ids into the
 * frame's payload bytes through the kItems table and flagBit, and setField and field do the
 * big-endian, sign-and-magnitude encoding. generatedPile and estimationPile synthesise whole piles
 * sample by sample through a local lambda that also advances a shared time counter. estimationPile
 * derives its forces, torques and steps from the layered ground model in kGround. loadPileScript
 * fills piles from a CSV file instead, routing each column through the same setters, so
 * out-of-range values are clamped the same way whatever their source.
 */
#include "PileScript.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

namespace talvero {

namespace {

// One item's place in the payload: the frame byte it starts at, how many bytes it takes, and
// whether it is stored as sign and magnitude.
struct ItemField {
    int id;
    int frameByte;
    int width;
    bool isSigned;
};

// Searched linearly, so an id listed twice would resolve to its first entry. For example, item 314
// occupies frame bytes 57 and 58 as a signed value, and item 325 occupies frame bytes 119 to 122.
constexpr ItemField kItems[] = {
    {302, 33, 2, false},  {303, 35, 2, false},  {304, 37, 2, false},  {305, 39, 2, false},
    {306, 41, 2, false},  {307, 43, 2, false},  {308, 45, 2, false},  {309, 47, 2, false},
    {310, 49, 2, false},  {311, 51, 2, false},  {312, 53, 2, false},  {313, 55, 2, false},
    {314, 57, 2, true},   {315, 59, 2, true},   {316, 61, 2, true},   {317, 63, 2, true},
    {318, 65, 2, false},  {401, 67, 2, false},  {402, 69, 2, false},  {403, 71, 2, false},
    {404, 73, 2, false},  {405, 75, 2, false},  {406, 77, 2, false},  {407, 79, 2, false},
    {408, 81, 2, false},  {409, 83, 2, false},  {410, 85, 1, false},  {411, 86, 1, false},
    {412, 87, 1, false},  {413, 88, 1, false},  {414, 89, 1, false},  {415, 90, 1, false},
    {416, 91, 2, false},  {417, 93, 2, false},  {418, 95, 1, false},  {419, 96, 1, false},
    {319, 97, 2, false},  {320, 99, 2, false},  {420, 101, 1, false}, {421, 102, 1, false},
    {422, 103, 1, false}, {321, 110, 3, false}, {322, 113, 2, false}, {323, 115, 2, false},
    {324, 117, 2, false}, {325, 119, 4, false}, {427, 123, 2, false}, {326, 127, 1, false},
    {327, 128, 1, false}, {328, 129, 1, false}, {329, 130, 1, false}, {400, 12, 1, false},
    {428, 13, 1, false},
};

// Returns the entry for an id, or nothing when the id is not listed; that makes setItem report
// false and item read 0.
std::optional<ItemField> itemField(int id)
{
    for (const ItemField& f : kItems) {
        if (f.id == id)
            return f;
    }
    return std::nullopt;
}

// Frame byte and bit of a status flag.
std::optional<std::pair<int, int>> flagBit(int id)
{
    // Each range maps to consecutive bits from bit 0 of its frame byte: id 5 is frame byte 7 bit
    // 5, and id 20 is frame byte 10 bit 1.
    if (id >= 0 && id <= 5)
        return std::pair{7, id};
    if (id >= 6 && id <= 13)
        return std::pair{8, id - 6};
    if (id >= 14 && id <= 18)
        return std::pair{9, id - 14};
    if (id >= 19 && id <= 26)
        return std::pair{10, id - 19};
    if (id >= 27 && id <= 28)
        return std::pair{11, id - 27};
    // The wide ranges run on across several bytes, eight ids per byte: id 60 gives 13 + 10 / 8 =
    // byte 14, bit 10 % 8 = 2, and id 263 ends at byte 32 bit 7.
    if (id >= 50 && id <= 81)
        return std::pair{13 + (id - 50) / 8, (id - 50) % 8};
    if (id >= 100 && id <= 163)
        return std::pair{17 + (id - 100) / 8, (id - 100) % 8};
    if (id >= 200 && id <= 263)
        return std::pair{25 + (id - 200) / 8, (id - 200) % 8};
    // Negative ids, 29 to 49, 82 to 99, 164 to 199 and anything above 263 have no bit.
    return std::nullopt;
}

// The ground under the estimation pile, layer by layer down to each bottom
// (m): cone resistance (MPa) and unit shaft friction (kPa).
struct GroundLayer {
    // Depth of the layer's underside in metres; the last layer's huge bottom makes it reach down
    // to any depth.
    double bottom;
    double qc;
    double fs;
};
constexpr GroundLayer kGround[] = {
    {3.0, 0.6, 8.0},    // soft clay
    {10.0, 4.0, 15.0},  // medium sand
    {14.0, 1.5, 12.0},  // silty clay
    {1.0e9, 4.5, 14.0}, // dense sand
};

// Cone resistance at a depth (m), MPa, with the gentle wobble of real ground.
double coneResistance(double m)
{
    // Starts at the deepest layer, so a depth at or below every listed bottom still resolves.
    const GroundLayer* layer = &kGround[std::size(kGround) - 1];
    for (const GroundLayer& l : kGround) {
        // Takes the first layer whose bottom lies below m, so a depth exactly on a boundary
        // belongs to the layer beneath: 3.0 m reads medium sand.
        if (m < l.bottom) {
            layer = &l;
            break;
        }
    }
    // The two sine terms scale the layer's value by at most 12 % either way (0.88 to 1.12), so at
    // 5 m the result stays within about 3.5 to 4.5 MPa.
    return layer->qc * (1.0 + 0.08 * std::sin(2.3 * m) + 0.04 * std::sin(7.1 * m));
}

// Shaft friction over the pile's depth (m), kN per metre of perimeter.
double shaftFriction(double m)
{
    // Adds each layer's friction times the thickness of it that the depth reaches. At 12 m that is
    // 3 × 8 + 7 × 15 + 2 × 12 = 153 kN/m, and at 0 m the first term is zero and the loop stops at
    // once.
    double total = 0.0;
    double top = 0.0;
    for (const GroundLayer& l : kGround) {
        total += l.fs * (std::min(m, l.bottom) - top);
        // Stops at the layer containing m; going on would subtract a top below m and add negative
        // thicknesses.
        if (m <= l.bottom)
            break;
        top = l.bottom;
    }
    return total;
}

// Small noise of its own seed, -1 .. 1.
class Jitter {
public:
    // Shifts and xors the state in place, so each call moves the sequence on and every Jitter
    // yields the same values in the same order.
    double next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        // The remainder 0 to 2000 maps to -1.000 to 1.000 in steps of 0.001: 0 gives -1.0 and 1000
        // gives 0.0.
        return static_cast<double>(mState % 2001) / 1000.0 - 1.0;
    }

private:
    // A fixed starting state, so every run repeats the same noise.
    std::uint32_t mState = 2463534242u;
};

} // namespace

// Sets or clears one bit and leaves the byte's other bits alone; for an id without a bit it
// returns false and changes nothing.
bool LiveSample::setFlag(int id, bool on)
{
    const auto bit = flagBit(id);
    if (!bit)
        return false;
    std::uint8_t& b = bytes[static_cast<std::size_t>(bit->first - kFirstFrameByte)];
    b = static_cast<std::uint8_t>(on ? (b | (1 << bit->second)) : (b & ~(1 << bit->second)));
    return true;
}

bool LiveSample::flag(int id) const
{
    const auto bit = flagBit(id);
    // An id without a bit reads as false rather than failing.
    return bit && (bytes[static_cast<std::size_t>(bit->first - kFirstFrameByte)] >> bit->second) & 1;
}

bool LiveSample::setItem(int id, int value)
{
    const auto f = itemField(id);
    if (!f)
        return false;
    // setField clamps values out of the field's range, yet setItem still returns true for them.
    setField(f->frameByte, f->width, f->isSigned, value);
    return true;
}

int LiveSample::item(int id) const
{
    const auto f = itemField(id);
    // An unknown id reads 0, the same as a stored zero.
    return f ? field(f->frameByte, f->width, f->isSigned) : 0;
}

void LiveSample::setTime(int tenths)
{
    // Three unsigned bytes at frame bytes 104 to 106, so times clamp to 0 to 16777215 tenths and
    // negative times become 0.
    setField(104, 3, false, tenths);
}

int LiveSample::time() const
{
    return field(104, 3, false);
}

void LiveSample::setDepth(int millimetres)
{
    // Three bytes in sign and magnitude, so depths are held within ±8388607 mm.
    setField(107, 3, true, millimetres);
}

int LiveSample::depth() const
{
    return field(107, 3, true);
}

void LiveSample::setLowestTorque(int value)
{
    // Two unsigned bytes, 0 to 65535.
    setField(125, 2, false, value);
}

int LiveSample::lowestTorque() const
{
    return field(125, 2, false);
}

// Big-endian; a signed field is sign and magnitude, the sign in the top bit.
void LiveSample::setField(int frameByte, int width, bool isSigned, int value)
{
    // Bits left for the magnitude: a signed 2-byte field keeps 15, so limit becomes 32767.
    const int bits = width * 8 - (isSigned ? 1 : 0);
    const long long limit = (1LL << bits) - 1;
    // Magnitudes saturate at limit rather than wrapping, and a negative value written into an
    // unsigned field becomes 0.
    long long magnitude = std::min<long long>(std::abs(static_cast<long long>(value)), limit);
    if (!isSigned && value < 0)
        magnitude = 0;
    // Writes the least significant byte last in the frame. Rewriting all width bytes also clears
    // any sign bit left from an earlier value.
    for (int i = width - 1; i >= 0; --i) {
        bytes[static_cast<std::size_t>(frameByte - kFirstFrameByte + i)] =
            static_cast<std::uint8_t>(magnitude & 0xFF);
        magnitude >>= 8;
    }
    // The sign goes in after the magnitude bytes so that they cannot overwrite it: -5 in a signed
    // 2-byte field becomes 0x80 0x05.
    if (isSigned && value < 0)
        bytes[static_cast<std::size_t>(frameByte - kFirstFrameByte)] |= 0x80;
}

int LiveSample::field(int frameByte, int width, bool isSigned) const
{
    long long value = 0;
    // Reassembles the big-endian bytes, so 0x80 0x05 becomes 0x8005.
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[static_cast<std::size_t>(frameByte - kFirstFrameByte + i)];
    if (!isSigned)
        return static_cast<int>(value);
    const long long signBit = 1LL << (width * 8 - 1);
    // Strips the top bit and negates when it was set: 0x8005 with sign bit 0x8000 reads back as
    // -5, and 0x8000 alone reads as 0.
    return static_cast<int>((value & signBit) ? -(value & (signBit - 1)) : value);
}

Pile generatedPile(int depthMm, int strokeMm)
{
    constexpr int kDownPerSample = 25; // mm per 0.1 s while the chuck pushes
    constexpr int kUpSamples = 10;     // the chuck rises again in 1 s
    // Keeps at least one sample's movement per stroke, so a zero or negative stroke cannot stall
    // the outer loop.
    strokeMm = std::max(strokeMm, kDownPerSample);
    Pile pile;
    int depth = 0;
    int time = 0;
    // Records the current depth and time, so the loops move depth before calling; each call adds
    // 0.1 s. Every sample carries flags 0, 1, 3, 6 and 14, the last being the one recording()
    // reads.
    auto sample = [&](bool down) {
        LiveSample s;
        for (int f : {0, 1, 3, 6, 14})
            (void)s.setFlag(f, true);
        (void)s.setFlag(down ? 20 : 19, true); // chuck down / chuck up
        // While going down, item 302 grows by one per 100 mm (30 at the surface, 40 at 1000 mm)
        // and item 309 is ten times the 25 mm moved; rising samples set both to zero.
        s.setTime(time);
        s.setDepth(depth);
        // Force in tenths of the stored unit grows with depth; torque and
        // engine output stay modest.
        (void)s.setItem(302, down ? 30 + depth / 100 : 0);
        (void)s.setItem(303, down ? 5 + depth / 2000 : 0);
        (void)s.setItem(318, down ? 75 : 40);
        (void)s.setItem(401, 800);
        (void)s.setItem(402, strokeMm);
        (void)s.setItem(403, strokeMm);
        (void)s.setItem(418, 60);
        (void)s.setItem(419, 70);
        (void)s.setItem(309, down ? kDownPerSample * 10 : 0);
        pile.push_back(s);
        time += 1;
    };
    // For depthMm 1000 and a 500 mm stroke: 20 down samples reach 500 mm, 10 up samples hold 500
    // mm, 20 more go down to 1000 mm, and no up samples follow because the depth is reached. That
    // makes 50 samples with times 0 to 49; a depth of 0 or less gives an empty pile.
    while (depth < depthMm) {
        const int strokeEnd = std::min(depth + strokeMm, depthMm);
        while (depth < strokeEnd) {
            // Shortens the last step of a stroke so that the stroke ends exactly on strokeEnd.
            depth = std::min(depth + kDownPerSample, strokeEnd);
            sample(true);
        }
        // Rising samples keep the depth unchanged and stop once the target depth is reached.
        for (int i = 0; i < kUpSamples && depth < depthMm; ++i)
            sample(false);
    }
    return pile;
}

Pile estimationPile(int depthMm)
{
    // A pile 600 mm across with 12 mm walls that holds 14 m of soil when 20 m
    // deep: how much of its tip bears on the ground and of its perimeter
    // rubs along it.
    constexpr double kTipArea = 0.090;  // m²
    constexpr double kPerimeter = 1.70; // m
    // Every pass that does not end the pile presses a full 500 mm of new ground, so the 300 mm
    // lift never takes the depth below 200 mm.
    constexpr int kStrokeMm = 500;
    constexpr int kLiftMm = 300;
    constexpr int kMoveMm = 25;     // lifting or pressing again, per 0.1 s
    constexpr int kChuckSpeed = 60; // 6.0 rpm
    constexpr int kRampSamples = 6; // the auger's torque builds up as it starts turning
    // Which motion a sample records: pressing into new ground, pressing again through ground
    // already passed, or lifting.
    enum class Phase {
        NewGround,
        Again,
        Lift
    };

    Pile pile;
    // A fresh Jitter with a fixed seed per call, so the same depth always gives the same pile.
    // Each value depends on the order of jitter.next() calls, so adding or moving one call shifts
    // every later value.
    Jitter jitter;
    int depth = 0;
    // Depth of the furthest new ground so far; the Again phase presses back down to it before each
    // new stroke.
    int deepest = 0;
    int time = 0;
    auto sample = [&](Phase phase, int turning, int step) {
        const double m = depth / 1000.0;
        const double qc = coneResistance(m);
        // MPa × 1000 gives kPa, and kPa times m² gives kN: at 5 m, with qc near 4.0, that is about
        // 360 kN.
        const double tip = qc * 1000.0 * kTipArea;
        // At 5 m this is (3 × 8 + 2 × 15) × 1.70 ≈ 92 kN, so new ground there takes about 452 kN.
        const double shaft = shaftFriction(m) * kPerimeter;
        LiveSample s;
        // Clamp and chuck safe, rotary press-in, recording.
        for (int f : {0, 1, 3, 13, 14})
            (void)s.setFlag(f, true);
        double force = 0;
        // New ground takes tip plus shaft with ±3 % noise, pressing again takes only 5 % of the
        // tip plus the shaft, and lifting takes 60 % of the shaft plus 20 kN with no noise drawn.
        switch (phase) {
        case Phase::NewGround: force = (tip + shaft) * (1.0 + 0.03 * jitter.next()); break;
        case Phase::Again: force = (0.05 * tip + shaft) * (1.0 + 0.03 * jitter.next()); break;
        case Phase::Lift: force = 0.6 * shaft + 20.0; break;
        }
        const bool newGround = phase == Phase::NewGround;
        (void)s.setFlag(phase == Phase::Lift ? 19 : 20, true); // chuck up / chuck down
        (void)s.setFlag(21, newGround);                        // auger turning
        (void)s.setFlag(23, newGround);                        // chuck turning
        s.setTime(time);
        s.setDepth(depth);
        // The frame carries forces in 10 kN (the program multiplies them by
        // 10), torques in kN·m and speeds in 0.1 rpm.
        (void)s.setItem(302, static_cast<int>(std::lround(force / 10.0)));
        // Items 303, 312, 304 and 313 are set only while turning into new ground, so the other
        // phases leave them 0.
        if (newGround) {
            // Builds up over the first six samples of each stroke: turning 0 gives 1/6, and
            // turning 5 and later give the full value.
            const double ramp = std::min(1.0, (turning + 1.0) / kRampSamples);
            (void)s.setItem(
                303, static_cast<int>(std::lround(ramp * (4.0 + 3.0 * qc) * (1.0 + 0.05 * jitter.next()))));
            (void)s.setItem(312, static_cast<int>(std::lround(250.0 - 8.0 * qc)));
            (void)s.setItem(304, static_cast<int>(std::lround(8.0 + 0.09 * force)));
            (void)s.setItem(313, kChuckSpeed);
        }
        (void)s.setItem(309, step * 10);
        (void)s.setItem(318, phase == Phase::Lift ? 50 : 80);
        (void)s.setItem(401, 300);
        (void)s.setItem(402, kStrokeMm);
        (void)s.setItem(403, kLiftMm);
        (void)s.setItem(404, 200);
        (void)s.setItem(406, 300);
        (void)s.setItem(408, 60);
        (void)s.setItem(418, 60);
        (void)s.setItem(419, 70);
        pile.push_back(s);
        time += 1;
    };
    // Each pass presses back down to deepest, presses a new stroke, then lifts 300 mm unless the
    // target depth has been reached.
    while (deepest < depthMm) {
        // On the first pass deepest is 0, so no Again samples are made.
        while (depth < deepest) {
            depth = std::min(depth + kMoveMm, deepest);
            sample(Phase::Again, 0, kMoveMm);
        }
        const int strokeEnd = std::min(deepest + kStrokeMm, depthMm);
        // turning restarts at 0 on every stroke, which restarts the torque ramp.
        for (int turning = 0; depth < strokeEnd; ++turning) {
            // Harder ground slows the pile down.
            const double qc = coneResistance(depth / 1000.0);
            // Softer ground gives larger steps: qc 0.6 gives 4 + 12 / 1.3 ≈ 13 mm per sample and
            // qc 4.5 about 8 mm, each varied by ±10 %.
            const int step =
                static_cast<int>(std::lround((4.0 + 12.0 / (1.0 + qc / 2.0)) * (1.0 + 0.1 * jitter.next())));
            // Moves at least 1 mm per sample, so the stroke loop always ends, and never passes
            // strokeEnd.
            depth = std::min(depth + std::max(step, 1), strokeEnd);
            sample(Phase::NewGround, turning, step);
        }
        // The pile stops at the bottom of this stroke without a final lift.
        deepest = depth;
        if (deepest >= depthMm)
            break;
        // Twelve lift samples of 25 mm make up the 300 mm lift.
        for (int lifted = 0; lifted < kLiftMm; lifted += kMoveMm) {
            depth -= kMoveMm;
            sample(Phase::Lift, 0, kMoveMm);
        }
    }
    return pile;
}

// Clears piles first. On a failure, piles keeps the rows read before the bad one, and error names
// the file and line.
bool loadPileScript(const QString& path, std::vector<Pile>* piles, QString* error)
{
    piles->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // Trimming each line below also drops a carriage return, so CRLF files read the same.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    QStringList header;
    QString currentPile;
    // Counts every physical line, comments and blanks included, so error messages point at the
    // file's own line numbers.
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char(','));
        auto fail = [&](const QString& why) {
            *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNumber).arg(why);
            return false;
        };
        // The first line that is neither blank nor a comment is the header. Its names are checked
        // only as data rows use them, so a file with a header and no rows fails with "no samples".
        if (header.isEmpty()) {
            for (const QString& c : cells)
                header << c.trimmed();
            continue;
        }
        // Every row needs exactly one cell per header name.
        if (cells.size() != header.size())
            return fail(
                QStringLiteral("%1 cells where the header names %2").arg(cells.size()).arg(header.size()));
        LiveSample s;
        QString pileName;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QString name = header[i];
            const QString cell = cells[i].trimmed();
            // The pile column holds a name, not a number, and is not stored in the sample.
            if (name == QLatin1String("pile")) {
                pileName = cell;
                continue;
            }
            bool ok = false;
            // Accepts base-10 whole numbers only, so a blank cell fails here too.
            const int value = cell.toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is no whole number").arg(cell));
            // A flag or item column must carry an id after its prefix that parses and is known;
            // any non-zero value turns a flag on.
            bool known = true;
            // When the header names the same field twice, the later column wins.
            if (name == QLatin1String("time"))
                s.setTime(value);
            else if (name == QLatin1String("depth"))
                s.setDepth(value);
            else if (name == QLatin1String("lowest-torque"))
                s.setLowestTorque(value);
            else if (name.startsWith(QLatin1String("flag:")))
                known = s.setFlag(name.mid(5).toInt(&ok), value != 0) && ok;
            else if (name.startsWith(QLatin1String("item:")))
                known = s.setItem(name.mid(5).toInt(&ok), value) && ok;
            else
                known = false;
            // Unknown columns are reported on the first data row, since each row resolves the
            // header names again.
            if (!known)
                return fail(QStringLiteral("unknown column \"%1\"").arg(name));
        }
        // A row starts a new pile when its name differs from the previous row's. Without a pile
        // column every name is empty, so all rows form one pile; a name that returns later starts
        // another pile instead of joining the earlier one.
        if (piles->empty() || pileName != currentPile)
            piles->emplace_back();
        currentPile = pileName;
        piles->back().push_back(s);
    }
    // A file with only comments, blanks or a header gives no pile and fails.
    if (piles->empty()) {
        *error = QStringLiteral("%1: no samples").arg(path);
        return false;
    }
    return true;
}

} // namespace talvero

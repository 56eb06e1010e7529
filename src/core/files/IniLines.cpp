/*
 * Reads the INI key lines at the head of press-in data files into a settings object and a data
 * record, one key per call, with a separate entry point for each data mode and format version. The
 * older layouts share parseCommonKey for the keys every layout after mode 0 reads alike, and
 * parseOldAxisKey for axis limits stored in older units, which are scaled here into current ones.
 * A number that does not parse never stops the read: it takes a per-key fallback. Only the mode 0
 * date key can report failure. ParseIntList turns a selection line into item ids, translating old
 * numbers through MapOldItemNumber and keeping only ids that the given line definitions draw.
 */
#include "core/files/IniLines.h"

#include "core/data/PInData.h"
#include "core/platform/Numbers.h"
#include "core/settings/NVOXSetup.h"

#include <QDate>
#include <QString>
#include <climits>

using namespace talvero;

namespace {

// Surrounding blanks are trimmed first; an empty value or any text parseInt rejects yields the
// caller's fallback, not 0.
int integer(QStringView value, int fallback)
{
    return parseInt(value.trimmed()).value_or(fallback);
}

// Unlike integer there is no per-key fallback: an empty or unparsable value reads as 0.0.
double real(QStringView value)
{
    return parseDouble(value.trimmed()).value_or(0.0);
}

// Metres written from a centimetre member: rounded back, so that a value
// such as 0.29 does not come back one centimetre short.
int metresToCentimetres(QStringView value, double fallback = 0.0)
{
    // The fallback is in metres and is scaled like a parsed value, so PileLength's 10.0 becomes
    // 1000 centimetres when the text does not parse.
    const auto v = parseDouble(value.trimmed());
    return scaledToInt(v.value_or(fallback), 100);
}

// The fallback is in the old unit and is scaled too, so tenthOf on an empty value with 1000 gives
// 100. The product is truncated, so a stored 57 gives 5.
int tenthOf(QStringView value, int fallback)
{
    return truncToInt(integer(value, fallback) * 0.1);
}

// An old value of 12 becomes 120; the fallback is scaled as well.
int timesTen(QStringView value, int fallback)
{
    return truncToInt(integer(value, fallback) * 10.0);
}

// A YEn fallback of 20 yields 2000, the same default ParseIniLineV11 uses for key 15.
int timesHundred(QStringView value, int fallback)
{
    return truncToInt(integer(value, fallback) * 100.0);
}

// A number (true unless 0) or the words true and false in any case.
bool boolean(QStringView value)
{
    // The words are checked before the number, so "TRUE" is true. Otherwise 0.5 is true and 0 is
    // false, and any other text, including an empty value, is false.
    const QStringView v = value.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (auto number = parseDouble(v))
        return *number != 0.0;
    return false;
}

void setScrollCode(int code, bool& autoScroll, bool& autoRange)
{
    // Code 2 sets only auto scroll and code 1 only auto range. 0 or any other code clears both, so
    // the two flags are never set together.
    autoScroll = code == 2;
    autoRange = code == 1;
}

void setStartDepth(TNVOXSetup& s, TPIn_Data& r, int centimetres)
{
    // The start depth lives in both the settings and the record; setting them together keeps the
    // two copies equal.
    s.StartDepth = centimetres;
    r.mStartDepth = centimetres;
}

// Keys that every layout after mode 0 reads alike.
bool parseCommonKey(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    const QString text = value.toString();
    // Returns true when the key was consumed, so callers skip their own switch. Keys 13 to 16, 21
    // to 23, 26 and 28 upward differ between layouts and are left to the callers.
    switch (key) {
    case 1: s.Title = text; return true;
    // Start depth, pile length and press-in length are written in metres and kept in centimetres.
    case 2: setStartDepth(s, r, metresToCentimetres(value)); return true;
    case 3: s.PileType = text; return true;
    case 4: s.PileLength = metresToCentimetres(value, 10.0); return true;
    case 5: s.PInLength = metresToCentimetres(value); return true;
    case 6: s.PrjName = text; return true;
    case 7: s.OpeName = text; return true;
    case 8: s.McnName = text; return true;
    case 9: s.Weather = text; return true;
    case 10: s.Proc = text; return true;
    case 11: s.AugHead = text; return true;
    case 12: s.Remarks = text; return true;
    case 17: r.mChuckUpCount = integer(value, 0); return true;
    case 18: r.mChuckDownCount = integer(value, 0); return true;
    case 19: r.mChuckOpenCount = integer(value, 0); return true;
    case 20: r.mChuckCloseCount = integer(value, 0); return true;
    // Both date-times are taken as plain reals, with 0.0 when unreadable; there is no day-count
    // conversion as in mode 0.
    case 24: r.mStartDateTime = real(value); return true;
    case 25: r.mRunStartDateTime = real(value); return true;
    case 27: s.Average = boolean(value); return true;
    default: return false;
    }
}

// The axis keys 13 to 16 of modes 1 and 2, in older units.
bool parseOldAxisKey(int key, QStringView value, TNVOXSetup& s)
{
    switch (key) {
    // Older files hold Y limits at a hundredth and X limits at ten times the current unit. The
    // fallbacks 20 and 1000 become 2000 and 100, the defaults ParseIniLineV11 gives keys 15 and
    // 16.
    case 13: s.YSt = timesHundred(value, 0); return true;
    case 14: s.XSt_It = tenthOf(value, 0); return true;
    case 15: s.YEn = timesHundred(value, 20); return true;
    case 16: s.XEn_It = tenthOf(value, 1000); return true;
    default: return false;
    }
}

// Modes 1 and 2 version 4: keys 21 to 33 that differ from later layouts.
void parseMode1Key(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r, bool degreesInMs)
{
    // Shared keys are tried first. Only keys that neither helper takes reach the switch, so a key
    // such as 27 cannot be read differently here.
    if (parseCommonKey(key, value, s, r) || parseOldAxisKey(key, value, s))
        return;
    switch (key) {
    // With degreesInMs the coordinate is divided by 3600000, so 126000000 reads as 35.0. Without
    // it the value is kept as written.
    case 21: r.mLatitude = degreesInMs ? real(value) / 3600000.0 : real(value); break;
    case 22: r.mLongitude = degreesInMs ? real(value) / 3600000.0 : real(value); break;
    case 23: r.mLastTime = timesTen(value, 0); break;
    case 26: r.mLastDepth = timesTen(value, 0); break;
    // Keys 28 to 32 set the exponents of units 1 to 5. The fallback is -1 for units 1 and 3 and 0
    // for the others; unit 0 is never touched.
    case 28: s.Units[1].mExponent = integer(value, -1); break;
    case 29: s.Units[2].mExponent = integer(value, 0); break;
    case 30: s.Units[3].mExponent = integer(value, -1); break;
    case 31: s.Units[4].mExponent = integer(value, 0); break;
    case 32: s.Units[5].mExponent = integer(value, 0); break;
    // The water total sits under key 33 in this layout but under 28 in every later one.
    case 33: r.mWaterTotal = real(value); break;
    default: break;
    }
}

// Versions 5 and 6 of mode 2 share this layout. Version 6 differs only in also reading key 36, the
// scroll code, which version 5 ignores. The last time is taken as written here, where the mode 1
// layout multiplies it by ten.
void parseMode2V5Key(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r, bool version6)
{
    if (parseCommonKey(key, value, s, r) || parseOldAxisKey(key, value, s))
        return;
    switch (key) {
    case 21: r.mLatitude = real(value); break;
    case 22: r.mLongitude = real(value); break;
    case 23: r.mLastTime = integer(value, 0); break;
    case 26: r.mLastDepth = timesTen(value, 0); break;
    case 28: r.mWaterTotal = real(value); break;
    // The CA and CB limits are still scaled down by ten, so the fallback 100 becomes 10 here,
    // against 100 in ParseIniLineV11.
    case 31: s.XSt_CA = tenthOf(value, 0); break;
    case 32: s.XEn_CA = tenthOf(value, 100); break;
    case 33: s.XSt_CB = tenthOf(value, 0); break;
    case 34: s.XEn_CB = tenthOf(value, 100); break;
    case 36:
        if (version6)
            setScrollCode(integer(value, 0), s.AutoScr, s.AutoRng);
        break;
    default: break;
    }
}

} // namespace

// Only data mode 2 version 6 swaps the targets of 21 to 23 and of 29 and 30. For example, 21 maps
// to 503 there but to 504 in every other older layout. Numbers 35 and 48 both map to 510.
int MapOldItemNumber(int number, int dataMode, int formatVersion)
{
    const bool m2v6 = dataMode == 2 && formatVersion == 6;
    switch (number) {
    case 1: return 500;
    case 2: return 501;
    case 5: return 319;
    case 9: return 320;
    case 20: return 502;
    case 21: return m2v6 ? 503 : 504;
    case 22: return m2v6 ? 504 : 505;
    case 23: return m2v6 ? 505 : 503;
    case 28: return 420;
    case 29: return m2v6 ? 421 : 422;
    case 30: return m2v6 ? 422 : 421;
    case 31: return 412;
    case 32: return 413;
    case 33: return 411;
    case 34: return 410;
    case 35: return 510;
    case 36: return 401;
    case 37: return 403;
    case 38: return 402;
    case 40: return 509;
    case 41: return 508;
    case 46: return 506;
    case 47: return 507;
    case 48: return 510;
    case 49: return 511;
    case 50: return 512;
    case 51: return 513;
    case 52: return 406;
    case 53: return 407;
    case 54: return 408;
    case 55: return 409;
    case 56: return 414;
    case 57: return 415;
    case 58: return 418;
    case 59: return 419;
    case 60: return 318;
    case 61: return 300;
    default: break;
    }
    // 101 to 109 map to 600 to 608, and 110 to 116 map to 627 to 633, so 112 gives 629. Anything
    // else gives -1, which ParseIntList drops as below 300.
    if (number >= 101 && number <= 109)
        return 600 + (number - 101);
    if (number >= 110 && number <= 116)
        return 627 + (number - 110);
    return -1;
}

void ParseIntList(QList<int>& list, QStringView line, int dataMode, int formatVersion, const LineList& lines)
{
    list.clear();
    // Without a "]" the text is empty, so the list is left cleared.
    const qsizetype bracket = line.indexOf(QLatin1Char(']'));
    const QStringView text = bracket >= 0 ? line.sliced(bracket + 1) : QStringView();
    // Only data modes 10 and above at version 0 store ids directly; every other combination goes
    // through the old-number map.
    const bool current = dataMode >= 10 && formatVersion == 0;

    // A number above INT_MAX is dropped before it is narrowed. An id is appended only if it is at
    // least 300, not yet listed, and IndexOfLine gives an index below lines.size(). Ids keep the
    // order of their first appearance.
    auto close = [&](long long number) {
        if (number > INT_MAX)
            return;
        const int id = current ? int(number) : MapOldItemNumber(int(number), dataMode, formatVersion);
        if (id >= 300 && !list.contains(id) && TNVOXSetup::IndexOfLine(lines, id) < lines.size())
            list.append(id);
    };

    // Any character but a digit counts as the digit 0, as older files
    // relied on; a number too long for an id is dropped.
    long long number = 0;
    bool any = false;
    for (QChar c : text) {
        if (c == QLatin1Char(',')) {
            if (any)
                close(number);
            number = 0;
            any = false;
            continue;
        }
        const int digit = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : 0;
        // Once the number passes INT_MAX it stops growing, so a long run of digits cannot overflow
        // long long. Example: "3a5" reads as 305. A field holding only a space reads as 0, while
        // an empty field between two commas adds nothing.
        number = number > INT_MAX ? number : number * 10 + digit;
        any = true;
    }
    if (any)
        close(number);
}

// Keys 13 to 16 and the chart limits are taken as written, unlike the older layouts that scale
// them. Each fallback is the default the setting gets when its value does not parse.
void ParseIniLineV11(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r, int dataMode)
{
    if (parseCommonKey(key, value, s, r))
        return;
    switch (key) {
    case 13: s.YSt = integer(value, 0); break;
    case 14: s.XSt_It = integer(value, 0); break;
    case 15: s.YEn = integer(value, 2000); break;
    case 16: s.XEn_It = integer(value, 100); break;
    case 21: r.mLatitude = real(value); break;
    case 22: r.mLongitude = real(value); break;
    case 23: r.mLastTime = integer(value, 990); break;
    // Only data mode 10 multiplies the last depth by ten; mode 11 reads it as written.
    case 26: r.mLastDepth = dataMode == 10 ? timesTen(value, 0) : integer(value, 0); break;
    case 28: r.mWaterTotal = real(value); break;
    case 31: s.XSt_CA = integer(value, 0); break;
    case 32: s.XEn_CA = integer(value, 100); break;
    case 33: s.XSt_CB = integer(value, 0); break;
    case 34: s.XEn_CB = integer(value, 100); break;
    case 36: setScrollCode(integer(value, 0), s.AutoScr, s.AutoRng); break;
    case 37: s.PileWeight = integer(value, 0); break;
    case 38: s.ChuckWeight = integer(value, 0); break;
    case 39: s.YSt_PA = integer(value, 0); break;
    case 40: s.YEn_PA = integer(value, 2000); break;
    case 41: s.XSt_Pr = integer(value, 0); break;
    case 42: s.XEn_Pr = integer(value, 100); break;
    case 43: s.XSt_Tr = integer(value, 0); break;
    case 44: s.XEn_Tr = integer(value, 100); break;
    case 45: s.XSt_PT = integer(value, 0); break;
    case 46: s.XEn_PT = integer(value, 60000); break;
    case 47: s.XSt_Sp = integer(value, 0); break;
    case 48: s.XEn_Sp = integer(value, 50); break;
    case 49: s.Survey = value.toString(); break;
    case 50: s.TestNo = value.toString(); break;
    case 51: s.Place = value.toString(); break;
    // The default name is used only for a truly empty value; a value of spaces is kept, because
    // the value is not trimmed before the test.
    case 52: s.PileName = value.isEmpty() ? QStringLiteral("SP-IA") : value.toString(); break;
    case 53: s.TrialistsName = value.toString(); break;
    case 54: s.Measurer = value.toString(); break;
    case 55: s.HoleOpeAlt = integer(value, 0); break;
    case 56: s.WatLv = integer(value, 0); break;
    // These three keys each fill the general field and the pipe-pile field with the same value.
    case 57: s.SoilLength = s.PipePileSoilLength = integer(value, 0); break;
    case 58: s.PileODiameter = s.PipePileODiameter = integer(value, 0); break;
    case 59: s.PileThickness = s.PipePileThickness = integer(value, 0); break;
    case 60: s.NumBit = integer(value, 0); break;
    case 64: setScrollCode(integer(value, 0), s.AutoScr_PA, s.AutoRng_PA); break;
    default: break;
    }
}

// Mode 0 numbers its keys differently from every later layout and shares no helper. It returns
// false only for an impossible date under key 32; every other key, known or not, gives true.
bool ParseIniLineM0(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    switch (key) {
    case 1: s.Title = value.toString(); break;
    case 3: setStartDepth(s, r, metresToCentimetres(value)); break;
    case 5: s.PileType = value.toString(); break;
    case 7: s.PileLength = metresToCentimetres(value, 10.0); break;
    case 9: s.YSt = timesHundred(value, 0); break;
    case 10: s.XSt_It = tenthOf(value, 0); break;
    case 11: s.YEn = timesHundred(value, 20); break;
    case 12: s.XEn_It = tenthOf(value, 1000); break;
    case 20: r.mChuckUpCount = integer(value, 0); break;
    case 21: r.mChuckDownCount = integer(value, 0); break;
    case 22: r.mChuckOpenCount = integer(value, 0); break;
    case 23: r.mChuckCloseCount = integer(value, 0); break;
    // Integer coordinates divided by 3600000; the fallback 0 gives 0.0.
    case 25: r.mLatitude = integer(value, 0) / 3600000.0; break;
    case 26: r.mLongitude = integer(value, 0) / 3600000.0; break;
    case 27: s.OpeName = value.toString(); break;
    case 28: s.McnName = value.toString(); break;
    case 29: s.Remarks = value.toString(); break;
    case 30: s.PrjName = value.toString(); break;
    case 31: r.mLastTime = timesTen(value, 0); break;
    case 32: {
        // The date is cut at fixed positions: characters 0 to 3, 5 and 6, and 8 and 9, whatever
        // separators lie between them. A missing part takes the year 1900, month 1 or day 1, so a
        // value holding only the year gives the first day of that year.
        const int year = integer(value.mid(0, 4), 1900);
        const int month = integer(value.mid(5, 2), 1);
        const int day = integer(value.mid(8, 2), 1);
        const QDate date(year, month, day);
        // A date QDate rejects, such as month 13, fails the line and leaves mStartDateTime
        // unchanged.
        if (!date.isValid() || year < 1 || year > 9999)
            return false;
        // Stored as whole days from the epoch built here, so the day after it gives 1.0. There is
        // never a time part.
        r.mStartDateTime = double(QDate(1899, 12, 30).daysTo(date));
        break;
    }
    default: break;
    }
    return true;
}

void ParseIniLineM1(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    // Mode 1 coordinates are divided by 3600000.
    parseMode1Key(key, value, s, r, true);
}

void ParseIniLineM2V4(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    // Mode 2 version 4 reads the mode 1 layout but keeps its coordinates as written.
    parseMode1Key(key, value, s, r, false);
}

void ParseIniLineM2V5(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    parseMode2V5Key(key, value, s, r, false);
}

void ParseIniLineM2V6(int key, QStringView value, TNVOXSetup& s, TPIn_Data& r)
{
    parseMode2V5Key(key, value, s, r, true);
}

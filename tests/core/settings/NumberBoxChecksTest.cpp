/*
 * Checks the number box helpers under both decimal separators. cutBackNumber trims typed text to
 * what a box rule accepts, checkNumber gives the value of an acceptable text, and filterKey
 * decides for each key whether it passes, is dropped or moves the focus. Every case runs once with
 * a point and once with a comma, so the two conventions must behave as mirror images.
 */
#include "core/settings/NumberBoxChecks.h"

#include <gtest/gtest.h>

using namespace talvero;

namespace {

constexpr QChar kPoint(u'.');
constexpr QChar kComma(u',');

} // namespace

TEST(NumberBoxChecks, CutBackUnderBothSeparators)
{
    // point and comma hold the same input written for each separator; pointKept and commaKept hold
    // what cutBackNumber must leave of it.
    struct Case {
        const char* rule;
        NumberBoxRule box;
        const char* point;
        const char* pointKept;
        const char* comma;
        const char* commaKept;
    };
    // Each kept text is a start of its input. Weight allows three decimals and stays below
    // 1000000, so "1.2345" loses its last digit and "1000000" loses its last zero. Signed length
    // keeps "-100" but cuts "-101" to "-10". Length stays below 100 with two decimals, so "100"
    // becomes "10". An unsigned rule cuts a leading minus, and everything after it, to nothing.
    const Case cases[] = {
        {"weight", kWeightRule, "1.2345", "1.234", "1,2345", "1,234"},
        {"weight", kWeightRule, "1000000", "100000", "1000000", "100000"},
        {"weight", kWeightRule, "999999.999", "999999.999", "999999,999", "999999,999"},
        {"weight", kWeightRule, "-1", "", "-1", ""},
        {"signed length", kSignedLengthRule, "-", "-", "-", "-"},
        {"signed length", kSignedLengthRule, "-100", "-100", "-100", "-100"},
        {"signed length", kSignedLengthRule, "-101", "-10", "-101", "-10"},
        {"length", kLengthRule, "-5", "", "-5", ""},
        {"length", kLengthRule, "100", "10", "100", "10"},
        {"length", kLengthRule, "99.99", "99.99", "99,99", "99,99"},
        {"length", kLengthRule, "99.999", "99.99", "99,999", "99,99"},
        {"length", kLengthRule, "1e2", "1", "1e2", "1"},
        {"length", kLengthRule, "1E0", "1", "1E0", "1"},
        {"pipe size", kPipeSizeRule, "0.0125", "0.012", "0,0125", "0,012"},
        // The other convention's separator is not a number here.
        {"length", kLengthRule, "1,5", "1", "1.5", "1"},
        // Group separators, blanks and words that read as numbers elsewhere.
        {"weight", kWeightRule, "1,000", "1", "1.000", "1"},
        {"length", kLengthRule, " -5", "", " -5", ""},
        {"length", kLengthRule, "nan", "", "nan", ""},
        {"weight", kWeightRule, "inf", "", "inf", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cutBackNumber(QString::fromUtf8(c.point), c.box, kPoint), QString::fromUtf8(c.pointKept))
            << c.rule << " " << c.point;
        EXPECT_EQ(cutBackNumber(QString::fromUtf8(c.comma), c.box, kComma), QString::fromUtf8(c.commaKept))
            << c.rule << " " << c.comma;
    }
}

TEST(NumberBoxChecks, ValuesOfAcceptableTexts)
{
    // An empty text counts as 0, and so does a lone minus under a signed rule; under an unsigned
    // rule a lone minus gives no value at all.
    EXPECT_EQ(checkNumber(QString(), kLengthRule, kPoint), 0.0);
    EXPECT_EQ(checkNumber(QStringLiteral("-"), kSignedLengthRule, kPoint), 0.0);
    EXPECT_EQ(checkNumber(QStringLiteral("-"), kLengthRule, kPoint), std::nullopt);
    EXPECT_EQ(checkNumber(QStringLiteral("2,5"), kLengthRule, kComma), 2.5);
    EXPECT_EQ(checkNumber(QStringLiteral("-99.5"), kSignedLengthRule, kPoint), -99.5);
}

TEST(NumberBoxChecks, KeyFiltersUnderBothSeparators)
{
    // point and comma are the actions expected when the box's separator is '.' or ','.
    struct Case {
        KeyFilter filter;
        char16_t key;
        KeyAction point;
        KeyAction comma;
    };
    using enum KeyAction;
    // Codes 8, 13 and 127 are the ASCII backspace, carriage return and delete. Decimal and text
    // boxes turn 13 into a focus move, while axis input passes 13 and 127 but drops separators,
    // the minus sign and letters. A decimal box passes only its own separator and passes a
    // non-ASCII character.
    const Case cases[] = {
        {KeyFilter::Decimal, u'7', Pass, Pass},       {KeyFilter::Decimal, u'.', Pass, Drop},
        {KeyFilter::Decimal, u',', Drop, Pass},       {KeyFilter::Decimal, u'-', Drop, Drop},
        {KeyFilter::Decimal, u'e', Drop, Drop},       {KeyFilter::Decimal, u' ', Drop, Drop},
        {KeyFilter::Decimal, 8, Pass, Pass},          {KeyFilter::Decimal, 13, FocusNext, FocusNext},
        {KeyFilter::Decimal, u'あ', Pass, Pass},      {KeyFilter::SignedDecimal, u'-', Pass, Pass},
        {KeyFilter::SignedDecimal, u'+', Drop, Drop}, {KeyFilter::SignedDecimal, u',', Drop, Pass},
        {KeyFilter::AxisInput, u'5', Pass, Pass},     {KeyFilter::AxisInput, u'-', Drop, Drop},
        {KeyFilter::AxisInput, u'.', Drop, Drop},     {KeyFilter::AxisInput, u',', Drop, Drop},
        {KeyFilter::AxisInput, u'a', Drop, Drop},     {KeyFilter::AxisInput, u'~', Drop, Drop},
        {KeyFilter::AxisInput, 13, Pass, Pass},       {KeyFilter::AxisInput, 127, Pass, Pass},
        {KeyFilter::Text, u'a', Pass, Pass},          {KeyFilter::Text, 13, FocusNext, FocusNext},
    };
    for (const Case& c : cases) {
        // The key is printed as a number, so control codes show readably when a case fails.
        EXPECT_EQ(filterKey(c.filter, QChar(c.key), QChar(u'.')), c.point) << int(c.key);
        EXPECT_EQ(filterKey(c.filter, QChar(c.key), QChar(u',')), c.comma) << int(c.key);
    }
}

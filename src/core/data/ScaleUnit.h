// Display scale of a group of items: a value is shown multiplied by ten to
// the power of the exponent, under an axis label naming the unit.
#pragma once

#include <QString>
#include <cstdint>

class TScaleUnit {
public:
    std::int32_t mExponent = 0;
    QString mUnit;

    TScaleUnit() = default;
    TScaleUnit(const QString& unit, std::int32_t exponent) : mExponent(exponent), mUnit(unit) {}

    // "[unit]", "[1/100 unit]" for positive, "[x10 unit]" for negative
    // exponents; at most two zeros are shown.
    QString GetLabel() const;
    double GetFactor() const;
    QString Assign(const QString& unit, std::int32_t exponent);
};

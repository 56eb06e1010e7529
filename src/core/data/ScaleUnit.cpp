#include "core/data/ScaleUnit.h"

#include <algorithm>
#include <cstdlib>

QString TScaleUnit::GetLabel() const
{
    if (mExponent == 0)
        return QLatin1Char('[') + mUnit + QLatin1Char(']');
    const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(mExponent));
    const QString zeros(static_cast<int>(std::min<std::int64_t>(magnitude, 2)), QLatin1Char('0'));
    const QString prefix = mExponent > 0 ? QStringLiteral("[1/1") : QStringLiteral("[x1");
    return prefix + zeros + QLatin1Char(' ') + mUnit + QLatin1Char(']');
}

double TScaleUnit::GetFactor() const
{
    // Step by step from 1.0 so that 10^2 is exactly 100.0 and 10^-1 is 1/10.
    // Beyond 400 steps the double is already infinite or zero, so an absurd
    // exponent read from a file cannot keep the loop running for long.
    const std::int64_t steps = std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(mExponent)), 400);
    double factor = 1.0;
    for (std::int64_t i = 0; i < steps; ++i) {
        if (mExponent > 0)
            factor *= 10.0;
        else
            factor /= 10.0;
    }
    return factor;
}

QString TScaleUnit::Assign(const QString& unit, std::int32_t exponent)
{
    mUnit = unit;
    mExponent = exponent;
    return GetLabel();
}

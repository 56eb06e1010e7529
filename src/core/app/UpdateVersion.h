// Version texts of the update check: four dotted decimal numbers, compared
// number by number.
#pragma once

#include <QStringView>
#include <array>
#include <optional>

namespace talvero {

using VersionNumbers = std::array<int, 4>;

// The first four numbers of a version text such as "1.2.0.3". A number ends
// at a ".", a line feed or a carriage return; whatever follows the fourth is
// ignored. nullopt when a number is empty or not a whole decimal number, or
// when the text holds fewer than four.
std::optional<VersionNumbers> parseVersionNumbers(QStringView text);

// Whether the list's version is newer than the program's own: the first pair
// of numbers that differs decides; four equal pairs are not newer. nullopt
// when either text is no version.
std::optional<bool> isNewerVersion(QStringView own, QStringView list);

} // namespace talvero

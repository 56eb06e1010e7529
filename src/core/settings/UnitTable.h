// A fixed number of display units with stable addresses. Line definitions
// point at an entry of the record that made them and keep that record's
// table alive, so a line that outlives its record (a working copy's lines
// written back into the shared record) never points at freed memory. Copying
// copies the values: each record edits its own units.
#pragma once

#include "core/data/ScaleUnit.h"

#include <array>
#include <cstddef>
#include <memory>

namespace talvero {

template <std::size_t N>
class UnitTable {
public:
    using Entries = std::array<TScaleUnit, N>;

    UnitTable() : mEntries(std::make_shared<Entries>()) {}
    UnitTable(const UnitTable& other) : mEntries(std::make_shared<Entries>(*other.mEntries)) {}
    // Assigns into the existing entries, so lines that point at them follow.
    UnitTable& operator=(const UnitTable& other)
    {
        *mEntries = *other.mEntries;
        return *this;
    }

    TScaleUnit& operator[](std::size_t i) { return (*mEntries)[i]; }
    const TScaleUnit& operator[](std::size_t i) const { return (*mEntries)[i]; }
    static constexpr std::size_t size() { return N; }
    auto begin() { return mEntries->begin(); }
    auto end() { return mEntries->end(); }
    auto begin() const { return mEntries->cbegin(); }
    auto end() const { return mEntries->cend(); }

    // Shared ownership of the entries, held by the lines that point at them.
    std::shared_ptr<const Entries> storage() const { return mEntries; }

private:
    std::shared_ptr<Entries> mEntries;
};

} // namespace talvero

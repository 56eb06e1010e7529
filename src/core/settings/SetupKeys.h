// A settings-file key bound to the member of the settings record it stores;
// the file readers and writers walk tables of these.
#pragma once

#include "core/settings/NVOXSetup.h"

namespace talvero {

template <class T>
struct SetupKey {
    const char* key;
    T TNVOXSetup::*member;
};

} // namespace talvero

// A press-in file read back by the program's own sectioned reader, with
// settings of its own, for tests that check what a save wrote.
#pragma once

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/SectionReader.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QString>
#include <memory>

// The record the file holds, null when it does not read; its borehole log
// goes into soil when one is given.
inline std::unique_ptr<TPIn_Data> readPressInFile(const QString& path, TPIn_Histogram* soil = nullptr)
{
    auto record = std::make_unique<TPIn_Data>();
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram ownSoil;
    const talvero::PressInFormat format = DetectPressInFormat(path);
    if (!mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, settings,
                             soil ? *soil : ownSoil, record, path, false, {}))
        return nullptr;
    return record;
}

// Press-in files for tests: a small pile written by the program's own
// writer, and a file read back by its own sectioned reader, with settings of
// its own, to check what a save wrote.
#pragma once

#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/PilxWriter.h"
#include "core/files/SectionReader.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The press-in data files in a folder, by name.
inline QStringList pilxFiles(const QString& folder)
{
    QStringList files;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pilx")}, QDir::Files, QDir::Name))
        files << QDir(folder).filePath(name);
    return files;
}

// The bytes of a file, or "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A press-in file of four rows, 0.4 m and 30 s apart, with the borehole log
// (empty when none is given).
inline void writeFourRowPile(const QString& file, TPIn_Histogram soil = TPIn_Histogram())
{
    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Data record;
    for (int i = 0; i < 4; ++i)
        record.AddUnit(i * 300, i * 400);
    ASSERT_TRUE(mfWritePilx(file, &record, settings, &soil));
}

// The record the file holds, null when it does not read; its borehole log
// goes into soil, and the settings it holds into settings, when given.
inline std::unique_ptr<TPIn_Data> readPressInFile(const QString& path, TPIn_Histogram* soil = nullptr,
                                                  TNVOXSetup* settings = nullptr)
{
    auto record = std::make_unique<TPIn_Data>();
    TNVOXSetup ownSettings;
    TNVOXSetup& read = settings ? *settings : ownSettings;
    read.SetDefault(0);
    TPIn_Histogram ownSoil;
    const talvero::PressInFormat format = DetectPressInFormat(path);
    if (!mfReadSectionFormat(format.fileToRead, format.dataMode, format.formatVersion, read,
                             soil ? *soil : ownSoil, record, path, false, {}))
        return nullptr;
    return record;
}

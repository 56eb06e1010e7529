// Small helpers shared by the tests of the three settings files.
#pragma once

#include "core/settings/SetupFields.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <variant>

namespace setupfiletest {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The file's text lines after its byte-order mark.
inline QStringList fileLines(const QString& path)
{
    QByteArray bytes = readAll(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
}

// Gives every stored member of the runs a value of its own, unlike its
// built-in value and unlike every other member's.
inline void changeFields(TNVOXSetup& s, std::initializer_list<talvero::FieldRun> runs)
{
    int n = 0;
    for (const talvero::SetupField& f : talvero::setupFields()) {
        if (std::find(runs.begin(), runs.end(), f.run) == runs.end() || !f.readBack)
            continue;
        ++n;
        if (auto m = std::get_if<int TNVOXSetup::*>(&f.member))
            s.** m = (n % 2 ? -1 : 1) * (1000 + 37 * n);
        else if (auto b = std::get_if<bool TNVOXSetup::*>(&f.member))
            s.** b = f.number == 0;
        else if (auto d = std::get_if<double TNVOXSetup::*>(&f.member))
            s.** d = f.number + 0.125 * n;
        else if (auto t = std::get_if<QString TNVOXSetup::*>(&f.member))
            s.** t = QStringLiteral("%1 \u5024 %2").arg(QLatin1String(f.key)).arg(n);
    }
}

// "Section/Key=value" for every stored member of the runs, to compare records.
inline QStringList fieldValues(const TNVOXSetup& s, std::initializer_list<talvero::FieldRun> runs)
{
    QStringList out;
    for (const talvero::SetupField& f : talvero::setupFields()) {
        if (std::find(runs.begin(), runs.end(), f.run) == runs.end())
            continue;
        QString value;
        if (auto m = std::get_if<int TNVOXSetup::*>(&f.member))
            value = QString::number(s.**m);
        else if (auto b = std::get_if<bool TNVOXSetup::*>(&f.member))
            value = QString::number(s.**b);
        else if (auto d = std::get_if<double TNVOXSetup::*>(&f.member))
            value = QString::number(s.**d, 'g', 17);
        else if (auto t = std::get_if<QString TNVOXSetup::*>(&f.member))
            value = s.**t;
        out << talvero::fieldSection(f.run) + QLatin1Char('/') + QLatin1String(f.key) + QLatin1Char('=')
                   + value;
    }
    return out;
}

} // namespace setupfiletest

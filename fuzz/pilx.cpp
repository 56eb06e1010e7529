// Press-in data files: format detection, the sectioned reader in every data
// mode and the old text format reader. The first byte picks the layout.
#include "core/data/PInData.h"
#include "core/files/FormatDetect.h"
#include "core/files/SectionReader.h"
#include "core/files/TextFormatReader.h"
#include "core/platform/Folders.h"
#include "core/settings/NVOXSetup.h"
#include "core/soil/PInHistogram.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

using namespace talvero;

namespace {

struct Layout {
    int mode;
    int version;
};
constexpr Layout kLayouts[] = {{11, 0}, {10, 0}, {2, 6}, {2, 5}, {2, 4}, {1, 0}, {1, 3}, {0, 1}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QString folder = QDir::tempPath() + QStringLiteral("/talvero-fuzz-pilx");
    QDir().mkpath(folder);
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    const QString path = folder + QStringLiteral("/input.pil");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    }
    const Layout layout = kLayouts[data[0] % std::size(kLayouts)];
    const PilxWriteFn noWrite = [](const QString&, TPIn_Data&) { return true; };

    (void)DetectPressInFormat(path);

    TNVOXSetup settings;
    settings.SetDefault(0);
    TPIn_Histogram soil;
    auto slot = std::make_unique<TPIn_Data>();
    SectionReadHooks hooks;
    hooks.writePilx = noWrite;
    (void)mfReadSectionFormat(path, layout.mode, layout.version, settings, soil, slot, path, data[0] & 0x80,
                              hooks);

    TPIn_Data record;
    (void)mfReadTextFormat(path, settings, soil, record, path, noWrite);
    return 0;
}

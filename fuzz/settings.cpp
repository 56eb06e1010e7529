// The three settings files as their loaders read them: the settings file,
// the PPT parameter file and the application-mode file; the first byte picks
// the loader. Whatever a loader accepts, saving it and loading the saved
// file again must give the same file once more. That round trip handles a
// whole settings file whatever the input, about three loads' worth of work,
// so it runs on one input in four, chosen by a hash of all its bytes: a
// mutation of an input that had it has it again only by chance, and the
// corpus, which favours inputs that reach more code, does not fill with it.
// Most mutations change nothing that is saved: a saved file that went round
// once already is not loaded and saved again.
#include "FuzzProcess.h"

#include "core/settings/NVOXSetup.h"

#include <QByteArray>
#include <QFile>
#include <cstddef>
#include <cstdint>

using namespace talvero;

namespace {

enum class Loader {
    Settings,
    PPTParameters,
    AppMode
};

const TNVOXSetup& defaults()
{
    static const TNVOXSetup settings = [] {
        TNVOXSetup s;
        s.SetDefault(0);
        return s;
    }();
    return settings;
}

bool load(Loader loader, TNVOXSetup& setup, const QString& path)
{
    switch (loader) {
    case Loader::Settings: return setup.LoadIni(path);
    case Loader::PPTParameters: return setup.LoadPPTIni(path);
    case Loader::AppMode: return setup.LoadAppMode(path);
    }
    return false;
}

bool save(Loader loader, const TNVOXSetup& setup, const QString& path)
{
    // The application-mode file keeps the keys it does not know: start anew.
    QFile::remove(path);
    switch (loader) {
    case Loader::Settings: return setup.SaveIni(path);
    case Loader::PPTParameters: return setup.SavePPTIni(path);
    case Loader::AppMode: return setup.SaveAppMode(path);
    }
    return false;
}

bool roundTrip(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash % 4 == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzProcess& process = FuzzProcess::get();
    static const QString input = process.path("input.ini");
    static const QString first = process.path("first.ini");
    static const QString second = process.path("second.ini");
    if (!FuzzProcess::writeFile(input, data + 1, size - 1))
        return 0;
    const auto loader = static_cast<Loader>(data[0] % 3);

    TNVOXSetup setup = defaults();
    if (!load(loader, setup, input) || !roundTrip(data, size))
        return 0;
    FuzzProcess::require(save(loader, setup, first), "a loaded file can be saved");

    // The loader's number leads the bytes: the same file may go round
    // through one loader and not through another.
    static CheckedOnce wentRound;
    const QByteArray saved = static_cast<char>(loader) + FuzzProcess::readFile(first);
    if (!wentRound.firstTime(saved))
        return 0;

    TNVOXSetup again = defaults();
    FuzzProcess::require(load(loader, again, first), "a saved file loads");
    FuzzProcess::require(save(loader, again, second), "a reloaded file can be saved");
    FuzzProcess::require(saved.sliced(1) == FuzzProcess::readFile(second),
                         "saving what was loaded from a save gives the same file");
    return 0;
}

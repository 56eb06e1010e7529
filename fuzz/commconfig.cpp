// The communication settings file "qev.cnf" as a user may leave it, and the
// numbers a link takes from it.
#include "core/comm/CommConfig.h"
#include "core/comm/LinkParameters.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>

using namespace talvero;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray image(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)commFileDamage(image);
    const TCommConfig config = commConfigFromTexts(commFileTexts(image));
    (void)linkParameters(config);
    return 0;
}

/*
 * Resolves each maker address the same way: the environment variable, when set, is used in place
 * of the build value, and either one is trimmed of leading and trailing white space.
 */
#include "core/app/MakerAddresses.h"

#include "core/app/MakerAddressesBuild.h"

#include <QtGlobal>

namespace talvero {

namespace {
QString setting(const char* environmentName, const char* buildValue)
{
    if (qEnvironmentVariableIsSet(environmentName))
        return qEnvironmentVariable(environmentName).trimmed();
    return QString::fromUtf8(buildValue).trimmed();
}
} // namespace

QString updateServerAddress()
{
    return setting("TALVERO_UPDATE_SERVER", TALVERO_BUILD_UPDATE_SERVER);
}

QString makerPageAddress()
{
    return setting("TALVERO_MAKER_PAGE", TALVERO_BUILD_MAKER_PAGE);
}

} // namespace talvero

// The maker's addresses: the update server and the web page of the manuals
// window. Neither is known to this source: both are build settings, empty
// unless the build gives them (TALVERO_UPDATE_SERVER, TALVERO_MAKER_PAGE), and
// an environment variable of the same name, when set, takes the place of the
// build's value.
#pragma once

#include <QString>

namespace talvero {

// Scheme and host of the update server, such as "https://update.example.com";
// empty: the program checks for no update.
QString updateServerAddress();

// The maker's web page; empty: the manuals window offers no link.
QString makerPageAddress();

} // namespace talvero

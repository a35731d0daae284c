#pragma once
// The Firebird client library's two C entry points that the access layer
// calls. On Linux the library is linked; on Windows (PRELVANTO_FBCLIENT_AT_RUN_TIME)
// fbclient.dll is loaded when first needed, so that the plug-in loads and
// tells the user what is missing when the client is not installed.
#include <firebird/Interface.h>

namespace db::client {

// fb_get_master_interface(). Throws DbError naming fbclient.dll and the
// system's reason when the library or the entry point cannot be found;
// a later call tries again.
Firebird::IMaster* loadMasterInterface();
// isc_sqlcode() of a status vector (0 when the library is not loaded).
int sqlCodeOf(const ISC_STATUS* status);

}  // namespace db::client

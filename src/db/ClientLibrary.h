#pragma once
// The Firebird client library's two C entry points that the access layer
// calls. On Linux the library is linked; on Windows (PRELVANTO_FBCLIENT_AT_RUN_TIME)
// fbclient.dll is loaded when first needed, so that the plug-in loads and
// tells the user what is missing when the client is not installed.
#include <firebird/Interface.h>

#include <string>
#include <vector>

namespace db::client {

// fb_get_master_interface(). Throws DbError naming fbclient.dll and the
// system's reason when the library or the entry point cannot be found;
// a later call tries again.
//
// On Windows fbclient.dll is looked for where a Windows installation has
// it, in this order (clientCandidates()): beside the host (the executable's
// folder, platform::executableFolder()), then in the root folder of the
// Firebird installation the installer records for its default instance
// (HKEY_LOCAL_MACHINE\SOFTWARE\Firebird Project\Firebird Server\Instances,
// value DefaultInstance, in the host's own view of the registry: a 32-bit
// host finds a 32-bit installation), then on the system's search path. The
// first that loads is kept. When none loads, the reason given is that of
// the first file found that would not load, or else that it was not found.
Firebird::IMaster* loadMasterInterface();

#ifdef PRELVANTO_FBCLIENT_AT_RUN_TIME
// The files tried, in order; the last is the bare name, for the search path.
std::vector<std::string> clientCandidates();
#endif
// isc_sqlcode() of a status vector (0 when the library is not loaded).
int sqlCodeOf(const ISC_STATUS* status);

}  // namespace db::client

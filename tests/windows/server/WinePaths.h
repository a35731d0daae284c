#pragma once
// The database suites run under Wine against a Firebird server of the Linux
// side: a file the test makes under Windows is named to the server by the
// path Wine keeps it at, and the server's files are read through Wine's
// drive of the whole file system (Z:).
#include <filesystem>
#include <string>

namespace servertest {

// The Linux path (UTF-8) of a Windows path, as Wine maps it. Throws
// std::runtime_error outside Wine or for a path Wine cannot map.
std::string unixPathOf(const std::filesystem::path& windowsPath);

// The Windows path of a Linux path, through Wine's Z: drive.
std::filesystem::path windowsPathOf(const std::string& unixPath);

}  // namespace servertest

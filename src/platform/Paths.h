#pragma once
// The file system as the system uses it: the running executable's folder
// and a few existence and folder tests.
#include <filesystem>
#include <string>

namespace platform {

// The path of a name in UTF-8, as the system keeps its texts. (Made from a
// std::string directly, a path takes the bytes in the ANSI code page on
// Windows: "preços.xlsx" would name "preÃ§os.xlsx".)
inline std::filesystem::path utf8Path(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The folder of the running executable (the host's, not the plug-in's),
// ending in its separator ('/', or on Windows the backslash the system gives).
// The environment variable PRELVANTO_EXE_DIR, or a folder set
// with setExecutableFolderForTests(), takes its place (a '/' is added when
// missing). Never throws; "./" when nothing can be found.
std::string executableFolder();
// The folder of the running executable's file itself, ending in its
// separator, whatever PRELVANTO_EXE_DIR or the override say (on Linux with
// every link resolved: the folder of the file, not of a link it was started
// through); "" when it cannot be found. Never throws.
std::string runningExecutableFolder();
// Overrides executableFolder() for this process; an empty path removes the
// override.
void setExecutableFolderForTests(const std::string& path);

// True for an existing regular file (symbolic links followed).
bool fileExists(const std::string& path);
// True for an existing folder.
bool directoryExists(const std::string& path);
// Creates one folder; true when it exists afterwards (existing is not an
// error). The parent must exist.
bool createFolder(const std::string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool createFolders(const std::string& path);
// True when the process may write the file (or create it, when it does not
// exist, in its folder).
bool isWritable(const std::string& path);
// The folder part of a path with its trailing separator ("a/b/c.txt" gives
// "a/b/"; a name without folder gives "").
std::string folderOf(const std::string& path);
// True for a character that separates folders in a path: '/', and on
// Windows also the backslash.
bool isPathSeparator(char c);

// The user's own folder for what the plug-in cannot write where it belongs
// (the log beside a host under "Program Files", the lists when
// "c:\ListaCalculo\" cannot be made): on Windows "Prelvanto\" in the
// user's Documents, ending in its separator, not made here; "" elsewhere,
// where the host's folder and the home folder are the user's.
std::string userFallbackFolder();

}  // namespace platform

/*
 * Builds the paths of the batch list files, all of them on top of folderLists, which works the
 * folder out anew at each call. Only createFolderLists reports a folder that cannot be made, so it
 * belongs before a write.
 */
#include "batch/ListFolder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/Date.h"
#include "platform/Paths.h"

namespace batch {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// Either slash counts as an ending, so a folder typed with '/' on Windows gets no second
// separator.
std::string withSeparator(std::string folderPath) {
  if (folderPath.empty() || (folderPath.back() != '/' && folderPath.back() != '\\')) folderPath += kSeparator;
  return folderPath;
}

}  // namespace

std::string folderLists() {
  if (const char* defined = std::getenv("PRELVANTO_LISTAS"); defined && *defined)
    return withSeparator(defined);
#ifdef _WIN32
  // Where "c:\ListaCalculo\" cannot be made (a standard user on a locked
  // machine, a file of that name), the lists go to the user's own folder.
  const std::string standard = "c:\\ListaCalculo\\";
  // This probe has a side effect, as it makes the folder, and it tests the very file the autosave
  // writes.
  if (platform::createFolder(standard) && platform::isWritable(standard + "CalcTemp.xml")) return standard;
  const std::string own = platform::userFallbackFolder();
  return own.empty() ? standard : own + "ListaCalculo\\";
#else
  // An unset or empty HOME leads to the current working directory.
  const char* home = std::getenv("HOME");
  return withSeparator(std::string(home && *home ? home : ".") + "/ListaCalculo");
#endif
}

std::string createFolderLists() {
  const std::string folderPath = folderLists();
  std::error_code ec;
  std::filesystem::create_directories(folderPath, ec);
  // Creating a folder that already exists is no error. The || keeps the reason from
  // create_directories, since is_directory, which reuses ec, then does not run.
  if (ec || !std::filesystem::is_directory(folderPath, ec))
    throw ListFolderError("Não foi possível criar a pasta " + folderPath + ": " +
                          (ec ? ec.message() : std::string("já existe um arquivo com esse nome")));
  return folderPath;
}

std::string fileOfList(const std::string& nome) {
  // The search for ".." matches anywhere, so a harmless name such as "a..b" is refused too.
  if (nome.find('/') != std::string::npos || nome.find('\\') != std::string::npos ||
      nome.find("..") != std::string::npos)
    throw ListFolderError("O nome \"" + nome + "\" não pode conter \"/\", \"\\\" nem \"..\": a lista seria " +
                          "gravada fora da pasta " + folderLists());
  return folderLists() + nome + ".xml";
}

std::string fileCalcTemp() { return folderLists() + "CalcTemp.xml"; }

std::string undoFileStem(const std::string& store) {
  const platform::DateTime t = platform::DateTime::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second);
  std::string clean;
  // Works byte by byte: '-' stays, as in "RDP-1", and a space becomes '_'. The cast matters
  // because isalnum is undefined for negative char values, which UTF-8 bytes can be.
  for (char c : store) clean += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  return folderLists() + "Desfazer-" + clean + "-" + stamp;
}

}  // namespace batch

// What a standard user cannot write where it belongs (the log beside a host
// under "Program Files", the lists when "c:\ListaCalculo\" cannot be made)
// goes to the user's own folder, Documents\Prelvanto\.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "batch/ListFolder.h"
#include "platform/Paths.h"
#include "plugin/ErrorReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

fs::path pathOf(const std::string& utf8) { return platform::utf8Path(utf8); }

// Binary mode keeps the bytes as written; a file that cannot be opened gives an empty string, so a
// missing log fails the search for the message.
std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Win32UserFolder, IsPrelvantoInTheUsersDocuments) {
  const std::string own = platform::userFallbackFolder();
  ASSERT_FALSE(own.empty());
  // 11 is the length of "\Prelvanto\" with both backslashes, so the path must end in a separator,
  // and file names can be appended directly.
  EXPECT_EQ(own.substr(own.size() - 11), "\\Prelvanto\\") << own;
}

TEST(Win32UserFolder, TakesTheLogWhenTheHostsFolderCannot) {
  testsupport::TempDir host;
  // A directory holding the log's name makes opening a file there fail.
  fs::create_directory(host / "VOQError.log");  // nothing can be written in its place
  platform::setExecutableFolderForTests(host.path().string());
  // The log in the user's folder outlives the test; the random number keeps a message from an
  // earlier run from matching.
  const std::string message = "sem registro ao lado do programa " + std::to_string(std::random_device()());
  plugin::GravarLogErro(message, "Exception", "", "Prelvanto");
  platform::setExecutableFolderForTests("");
  const std::string log = fileText(pathOf(platform::userFallbackFolder()) / "VOQError.log");
  EXPECT_NE(log.find(message), std::string::npos);
}

TEST(Win32UserFolder, TakesTheListsWhenListaCalculoCannotBeMade) {
  const fs::path standard("c:\\ListaCalculo");
  if (fs::is_directory(standard)) GTEST_SKIP() << "c:\\ListaCalculo is there already";
  _putenv_s("PRELVANTO_LISTAS", "");
  // The temporary stream closes at the end of this statement, so the blocking file exists before
  // the folder is asked for.
  std::ofstream(standard) << "um arquivo no lugar da pasta";
  const std::string lists = batch::folderLists();
  const std::string made = batch::createFolderLists();
  // Must precede the last folderLists() check, which expects the standard path again once nothing
  // blocks it.
  fs::remove(standard);
  EXPECT_EQ(lists, platform::userFallbackFolder() + "ListaCalculo\\");
  EXPECT_EQ(made, lists);
  EXPECT_TRUE(fs::is_directory(pathOf(made)));
  EXPECT_EQ(batch::folderLists(), "c:\\ListaCalculo\\");
  // Removes a file or an empty folder and accepts a missing one; a folder left here would make the
  // next run skip.
  fs::remove(standard);
}

}  // namespace

// Paths, the beep and module loading.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempFolder.h"
#include "platform/Beep.h"
#include "platform/Module.h"
#include "platform/Paths.h"

namespace {

using platformtest::TempFolder;

// /proc/self/exe is the kernel's link to the running binary. Cutting after the last slash keeps
// that slash, so "/opt/t/tests" would give "/opt/t/".
TEST(Paths, ExecutableFolderIsTheFolderOfTheRunningProgram) {
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string folder = platform::executableFolder();
  EXPECT_EQ(folder, exe.substr(0, exe.rfind('/') + 1));
  EXPECT_EQ(folder.back(), '/');
}

TEST(Paths, ExecutableFolderCanBeOverridden) {
  // The real folder is read before either override is set, since the last line compares with it
  // once both are undone.
  const std::string real = platform::executableFolder();
  // Neither override ends in a slash, yet both come back with one. The folder set for tests wins
  // over the environment variable, which is still set at that moment.
  setenv("PRELVANTO_EXE_DIR", "/tmp/from-env", 1);
  EXPECT_EQ(platform::executableFolder(), "/tmp/from-env/");
  platform::setExecutableFolderForTests("/tmp/from-test");
  EXPECT_EQ(platform::executableFolder(), "/tmp/from-test/");
  platform::setExecutableFolderForTests("");
  unsetenv("PRELVANTO_EXE_DIR");
  EXPECT_EQ(platform::executableFolder(), real);
}

TEST(Paths, FoldersAndFiles) {
  TempFolder folder;
  const std::string deep = folder.path() + "ListaCalculo/a/b";
  EXPECT_FALSE(platform::directoryExists(deep));
  EXPECT_TRUE(platform::createFolders(deep));
  EXPECT_TRUE(platform::directoryExists(deep));
  EXPECT_TRUE(platform::createFolder(deep));  // existing is not an error
  EXPECT_FALSE(platform::createFolder(folder.path() + "x/y"));  // parent missing
  const std::string file = deep + "/CalcTemp.xml";
  EXPECT_FALSE(platform::fileExists(file));
  // A file that does not exist yet counts as writable when its folder can take it; here the folder
  // was just made.
  EXPECT_TRUE(platform::isWritable(file));
  platformtest::writeBytes(file, "x");
  EXPECT_TRUE(platform::fileExists(file));
  EXPECT_FALSE(platform::fileExists(deep));
  EXPECT_FALSE(platform::directoryExists(file));
  EXPECT_FALSE(platform::fileExists(""));
  EXPECT_EQ(platform::folderOf("a/b/c.txt"), "a/b/");
  EXPECT_EQ(platform::folderOf("c.txt"), "");
  // Root passes over the permission bits, so a 0444 file would still be writable and the check
  // would fail for that user.
  if (geteuid() != 0) {
    chmod(file.c_str(), 0444);
    EXPECT_FALSE(platform::isWritable(file));
  }
}

TEST(Beep, HandlerReplacesTheTerminalBell) {
  int beeps = 0;
  platform::setBeepHandler([&] { ++beeps; });
  platform::beep();
  platform::beep();
  EXPECT_EQ(beeps, 2);
  // The handler holds a reference to the local counter, so it has to be taken out before the test
  // returns.
  platform::setBeepHandler({});
  platform::beep();  // back to the terminal bell, which must not throw
  EXPECT_EQ(beeps, 2);
}

TEST(Module, FindsSymbolsOfALibraryAndOfTheProgram) {
  platform::Module libc;
  ASSERT_TRUE(libc.open("libc.so.6")) << libc.errorText();
  using Strlen = size_t (*)(const char*);
  // symbol() gives an untyped address. The cast must match the function's real signature, as
  // nothing checks it.
  auto* strlenFn = reinterpret_cast<Strlen>(libc.symbol("strlen"));
  ASSERT_NE(strlenFn, nullptr);
  EXPECT_EQ(strlenFn("abc"), 3u);
  EXPECT_EQ(libc.symbol("no_such_symbol_here"), nullptr);
  EXPECT_FALSE(libc.errorText().empty());

  platform::Module self;
  ASSERT_TRUE(self.open(""));
  EXPECT_NE(self.symbol("malloc"), nullptr);  // the program's global scope
  // The move hands over the open library: the source then reports closed, and only the target has
  // something to close.
  platform::Module moved = std::move(self);
  EXPECT_FALSE(self.isOpen());
  EXPECT_TRUE(moved.isOpen());
  // After close() a lookup gives null, even for a name that was found before.
  moved.close();
  EXPECT_EQ(moved.symbol("malloc"), nullptr);
}

TEST(Module, MissingLibraryGivesTheLoadersText) {
  platform::Module m;
  EXPECT_FALSE(m.open("/no/such/libmodule.so"));
  EXPECT_NE(m.errorText().find("/no/such/libmodule.so"), std::string::npos) << m.errorText();
}

}  // namespace

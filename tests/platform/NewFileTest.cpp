// A new file is written whole or not at all, under a temporary name that
// nobody can point elsewhere, and readable by its owner only.
#include "platform/NewFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace platformtest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(NewFile, TheTemporaryFileIsANewPlainFileOfItsOwnerAndTheTargetAppearsOnlyWhole) {
  TempFolder dir;
  const std::string target = dir.path() + "Desfazer.txt";
  platform::NewFile f(target);
  f.write("primeira parte\n");
  struct stat st {};
  ASSERT_EQ(::lstat(f.temporaryName().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(target));
  f.write(std::string(200000, 'x'));
  f.commit();
  EXPECT_EQ(readBytes(target), "primeira parte\n" + std::string(200000, 'x'));
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"Desfazer.txt"});
}

// Symbolic links planted where a writer would once have put its temporary
// file, and at the target itself, lead nowhere: the files they point at
// keep their bytes.
TEST(NewFile, SymbolicLinksAtTheOldTemporaryNamesAndAtTheTargetAreNotFollowed) {
  TempFolder dir;
  const std::string target = dir.path() + "Desfazer.txt";
  const std::string victim = dir.path() + "victim";
  writeBytes(victim, "do not touch");
  for (const std::string& planted : {target + ".tmp", dir.path() + ".Desfazer.txt.tmp", target})
    fs::create_symlink(victim, planted);
  platform::writeNewFile(target, "undo");
  EXPECT_EQ(readBytes(victim), "do not touch");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(readBytes(target), "undo");
}

TEST(NewFile, AFailedWriteRemovesTheTemporaryFileAndNamesTheReason) {
  TempFolder dir;
  const std::string target = dir.path() + "Desfazer.txt";
  // A file size limit makes the write fail as a full disk would.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &old);
  rlimit before {};
  ::getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  std::string message;
  try {
    platform::NewFile f(target);
    f.write(std::string(100000, 'x'));
    f.commit();
  } catch (const platform::FileWriteError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(message, "Não foi possível gravar o arquivo " + target + ": o arquivo passa do tamanho permitido");
  EXPECT_TRUE(namesIn(dir.path()).empty());
}

TEST(NewFile, AFileEndedWithoutCommitLeavesNothingAndAMissingFolderIsNamed) {
  TempFolder dir;
  {
    platform::NewFile f(dir.path() + "a.txt");
    f.write("half");
  }
  EXPECT_TRUE(namesIn(dir.path()).empty());
  try {
    platform::NewFile f(dir.path() + "nao/existe.txt");
    FAIL() << "created in a missing folder";
  } catch (const platform::FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("a pasta não existe"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace platformtest

// A growing file is made in place under its own name, never through a name
// that is taken (a symbolic link included), readable by its owner only, and
// keeps what was written whatever happens to its writer.
#include "platform/GrowingFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "TempFolder.h"

namespace platformtest {
namespace {

namespace fs = std::filesystem;

TEST(GrowingFile, IsMadeInPlaceAndKeepsEveryByteAppended) {
  TempFolder dir;
  const std::string path = dir.path() + "Desfazer-BRAVON.txt";
  const std::string more(platform::GrowingFile::kReserve + 100000, 'x');
  {
    platform::GrowingFile f(path);
    f.append("cabeçalho\n");
    f.sync();
    // While it is written, and in the file of a writer killed then, the
    // data comes first and zeros laid out for more follow.
    const std::string early = readBytes(path);
    EXPECT_EQ(early.substr(0, early.find('\0')), "cabeçalho\n") << "on disk under its own name as soon as synced";
    EXPECT_EQ(early.find_first_not_of('\0', std::string("cabeçalho\n").size()), std::string::npos);
    f.append(more);
  }
  EXPECT_EQ(readBytes(path), "cabeçalho\n" + more) << "the zeros past the data are cut off at the close";
#ifndef _WIN32
  struct stat st {};
  ASSERT_EQ(::lstat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
}

TEST(GrowingFile, ANameTakenIsRefusedAndTheFileThereKeepsItsBytes) {
  TempFolder dir;
  const std::string path = dir.path() + "Desfazer.txt";
  writeBytes(path, "de outra execução");
  EXPECT_THROW(platform::GrowingFile{path}, platform::GrowingFile::NameTaken);
  EXPECT_EQ(readBytes(path), "de outra execução");
#ifndef _WIN32
  const std::string victim = dir.path() + "victim", link = dir.path() + "link.txt";
  writeBytes(victim, "do not touch");
  fs::create_symlink(victim, link);
  EXPECT_THROW(platform::GrowingFile{link}, platform::GrowingFile::NameTaken);
  EXPECT_EQ(readBytes(victim), "do not touch");
#endif
}

// The full disk of the tests: the bytes the disk took stay, the reason is
// named, and nothing more is written.
TEST(GrowingFile, AFullDiskKeepsWhatWasTakenNamesTheReasonAndStopsTheFile) {
  TempFolder dir;
  const std::string path = dir.path() + "cheio.txt";
  platform::GrowingFile f(path);
  f.append("0123456789");
  platform::GrowingFile::limitWritesForTests(5);
  try {
    f.append("abcdefghij");
    ADD_FAILURE() << "the full disk was not reported";
  } catch (const platform::FileWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("sem espaço no disco"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  platform::GrowingFile::limitWritesForTests(-1);
  EXPECT_THROW(f.append("x"), platform::FileWriteError);
  EXPECT_THROW(f.sync(), platform::FileWriteError);
  EXPECT_EQ(readBytes(path), "0123456789abcde");
}

}  // namespace
}  // namespace platformtest

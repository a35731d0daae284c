// Whole-file reading and writing by path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace {

using platformtest::readBytes;
using platformtest::TempFolder;
using platformtest::writeBytes;

// The three-byte buffer forces several reads even for tiny files, so the position must carry over
// from one call to the next. The loop stops at 0 (end of file) and also at a negative result
// (error).
std::string readAll(platform::InputFile& file) {
  std::string data;
  char buffer[3];
  for (long n; (n = file.read(buffer, sizeof buffer)) > 0;) data.append(buffer, static_cast<size_t>(n));
  return data;
}

TEST(Files, InputFileReadsAFileToItsEnd) {
  TempFolder folder;
  const std::string path = folder.path() + "lista ç.bin";
  // The explicit length keeps the zero byte inside the content; without it the string would end
  // after "a".
  writeBytes(path, std::string("a\0b\r\nçé", 8));
  platform::InputFile file;
  ASSERT_TRUE(file.open(path)) << file.errorText();
  EXPECT_TRUE(file.isRegular());
  EXPECT_EQ(readAll(file), std::string("a\0b\r\nçé", 8));
  // A read of no bytes gives 0 on an open file, while the next test gets -1 from one that failed
  // to open.
  EXPECT_EQ(file.read(nullptr, 0), 0);
}

TEST(Files, InputFileGivesTheSystemsReasonForAMissingFile) {
  TempFolder folder;
  platform::InputFile file;
  EXPECT_FALSE(file.open(folder.path() + "missing.xls"));
  EXPECT_FALSE(file.errorText().empty());
  EXPECT_EQ(file.read(nullptr, 0), -1);
}

TEST(Files, ReplaceFileSwapsTheContentAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.path() + "CalcTemp.xml";
  // The second pass writes "first" over the 100000 bytes left by the first pass, so a tail of the
  // longer content would show.
  for (auto sync : {platform::SyncToDisk::No, platform::SyncToDisk::Yes}) {
    platform::replaceFile(path, "first", sync);
    EXPECT_EQ(readBytes(path), "first");
    platform::replaceFile(path, std::string(100000, 'x'), sync);
    EXPECT_EQ(readBytes(path), std::string(100000, 'x'));
  }
  // The target must be the folder's one entry; a leftover temporary file would make it two.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Files, ReplaceFileInAMissingFolderChangesNothing) {
  TempFolder folder;
  // The temporary file cannot be created in a folder that does not exist, and that failure has its
  // own exception type.
  EXPECT_THROW(platform::replaceFile(folder.path() + "no/such/file.xml", "x"), platform::NoTemporaryFile);
}

TEST(Files, WriteInPlaceAndAppend) {
  TempFolder folder;
  const std::string path = folder.path() + "VOQError.log";
  EXPECT_TRUE(platform::appendToFile(path, "a\r\n"));
  EXPECT_TRUE(platform::appendToFile(path, "b\r\n"));
  EXPECT_EQ(readBytes(path), "a\r\nb\r\n");
  // One byte replaces six, so the write must also cut the file to its new length.
  platform::writeFileInPlace(path, "c");
  EXPECT_EQ(readBytes(path), "c");
  // The two functions report failure differently: appendToFile returns false, writeFileInPlace
  // throws FileError.
  EXPECT_FALSE(platform::appendToFile(folder.path() + "no/x.log", "a"));
  EXPECT_THROW(platform::writeFileInPlace(folder.path() + "no/x.ini", "a"), platform::FileError);
}

TEST(Files, PlainFileIsARegularFileOnly) {
  TempFolder folder;
  const std::string path = folder.path() + "dbconfig.ini";
  EXPECT_FALSE(platform::isPlainFile(path));
  writeBytes(path, "[DB]");
  EXPECT_TRUE(platform::isPlainFile(path));
  EXPECT_FALSE(platform::isPlainFile(folder.path()));
  EXPECT_FALSE(platform::isPlainFile(""));
}

}  // namespace

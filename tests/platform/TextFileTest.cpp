/*
 * Checks that UTF-8 text appended to a file lands there as Windows-1252 with CR LF line ends, and
 * that a failure comes back as false.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/TextFile.h"

namespace {

using platformtest::readBytes;
using platformtest::TempFolder;

TEST(TextFile, AppendsWin1252WithCrLf) {
  TempFolder folder;
  const std::string path = folder.path() + "VOQError.log";
  ASSERT_TRUE(platform::appendText(path, std::string(62, '=') + "\n\n"));
  ASSERT_TRUE(platform::appendCp1252Lines(path, {"Descrição......: ação €", ""}));
  // An existing CR LF stays single, a lone CR or LF becomes CR LF, and a character outside
  // Windows-1252 becomes '?'.
  ASSERT_TRUE(platform::appendText(path, "a\r\nb\rc\n日"));
  EXPECT_EQ(readBytes(path), std::string(62, '=') +
                                 "\r\n\r\nDescri\xE7\xE3o......: a\xE7\xE3o \x80\r\n\r\n"
                                 "a\r\nb\r\nc\r\n?");
}

TEST(TextFile, FailureReturnsFalse) {
  TempFolder folder;
  EXPECT_FALSE(platform::appendText(folder.path() + "missing/x.log", "x\n"));
  EXPECT_FALSE(platform::appendCp1252Lines(folder.path(), {"a folder is not a file"}));
}

}  // namespace

// The Win32 side of platform/: paths with drive letters and backslashes,
// wide-character file names, module loading, the environment, the beep and
// the new-file writes, as they behave on Windows (run under Wine).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "../platform/TempFolder.h"
#include "platform/Beep.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"

namespace {

using platformtest::readBytes;
using platformtest::TempFolder;

// Calls the platform functions and checks the outcome from outside them where it can, through
// Win32 calls, std::filesystem or the bytes on disk. The file tests build their paths from a
// TempFolder and create what they need in it. The environment belongs to the whole process, so a
// test that sets a variable removes it before it ends; a later test in the same run would
// otherwise see it. Names and texts go in as UTF-8 strings, and the tests convert them to wide
// characters themselves where they call Windows directly.
TEST(Win32Paths, ExecutableFolderIsTheFolderOfTheRunningProgram) {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  // The length returned leaves out the terminator, so it cuts the string to exactly the path.
  const std::filesystem::path exe(std::wstring(buffer, n));
  const std::string folder = platform::executableFolder();
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(std::filesystem::path(folder + "x").parent_path(), exe.parent_path());
  // The variable overrides the real folder, and its value gets a forward slash appended where the
  // computed folder ends in a backslash. Passing nullopt removes it, and the last check shows that
  // the override was not remembered.
  platform::setEnvironmentVariable("PRELVANTO_EXE_DIR", std::string("c:\\VOQ"));
  EXPECT_EQ(platform::executableFolder(), "c:\\VOQ/");
  platform::setEnvironmentVariable("PRELVANTO_EXE_DIR", std::nullopt);
  EXPECT_EQ(platform::executableFolder(), folder);
}

TEST(Win32Paths, FolderOfTakesBothSeparators) {
  EXPECT_EQ(platform::folderOf("c:\\VOQ\\dbconfig.ini"), "c:\\VOQ\\");
  // The last separator of either kind ends the folder and is kept as written: here it is the
  // backslash before b.ini. A bare file name gives an empty folder.
  EXPECT_EQ(platform::folderOf("c:/VOQ/a\\b.ini"), "c:/VOQ/a\\");
  EXPECT_EQ(platform::folderOf("dbconfig.ini"), "");
}

TEST(Win32Paths, FoldersWithBackslashesAndAccentsAreCreated) {
  TempFolder folder;
  std::string base = folder.path();
  for (char& c : base)
    if (c == '/') c = '\\';
  const std::string deep = base + "ListaCalculo\\Preço\\2026";
  EXPECT_FALSE(platform::directoryExists(deep));
  EXPECT_TRUE(platform::createFolders(deep));
  EXPECT_TRUE(platform::directoryExists(deep));
  // A folder that already exists counts as success, also with a trailing backslash, so callers may
  // ask again.
  EXPECT_TRUE(platform::createFolders(deep + "\\"));
  const std::string file = deep + "\\Lista ação.xml";
  // The file does not exist yet: the answer is about whether it could be written, and replaceFile
  // then creates it.
  EXPECT_TRUE(platform::isWritable(file));
  platform::replaceFile(file, "ok");
  EXPECT_TRUE(platform::fileExists(file));
  EXPECT_TRUE(platform::isPlainFile(file));
  // The name on disk is the UTF-8 text's, not its bytes in the ANSI code page.
  const std::u8string dir(deep.begin(), deep.end());
  std::u8string names;
  // The names of all entries are joined, so the comparison also proves that replaceFile left no
  // second file behind.
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(dir))) names += e.path().filename().u8string();
  EXPECT_TRUE(names == u8"Lista ação.xml");
}

TEST(Win32Paths, AReadOnlyFileIsNotWritable) {
  TempFolder folder;
  const std::string file = folder.path() + "ro.ini";
  platform::writeFileInPlace(file, "[DB]");
  const std::wstring wide = std::filesystem::path(std::u8string(file.begin(), file.end())).wstring();
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(platform::isWritable(file));
  // The refusal must come before the old content is touched; the bytes read next are still the
  // first ones.
  EXPECT_THROW(platform::replaceFile(file, "x"), platform::FileError);
  EXPECT_EQ(readBytes(file), "[DB]");
  // DeleteFileW refuses a read-only file, so the attribute is cleared while the folder still
  // stands.
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32Module, LoadsASystemLibraryAndTheProgram) {
  platform::Module kernel;
  ASSERT_TRUE(kernel.open("kernel32.dll")) << kernel.errorText();
  EXPECT_NE(kernel.symbol("GetTickCount"), nullptr);
  EXPECT_EQ(kernel.symbol("NoSuchExportHere"), nullptr);
  EXPECT_FALSE(kernel.errorText().empty());
  platform::Module self;
  EXPECT_TRUE(self.open(""));
  EXPECT_TRUE(self.isOpen());
  platform::Module missing;
  EXPECT_FALSE(missing.open("no-such-module.dll"));
  EXPECT_FALSE(missing.errorText().empty());
}

TEST(Win32Module, TheModuleOfAnAddressIsThisProgram) {
  // A static lives inside the program's own image; a local would be on the stack, which belongs to
  // no module.
  static int here = 0;
  const std::string file = platform::moduleFileContaining(&here);
  EXPECT_NE(file.find(".exe"), std::string::npos) << file;
  EXPECT_EQ(platform::moduleFileContaining(nullptr), "");
}

TEST(Win32Environment, SetReadAndRemove) {
  EXPECT_FALSE(platform::environmentVariable("PRELVANTO_WIN32_TEST"));
  platform::setEnvironmentVariableIfUnset("PRELVANTO_WIN32_TEST", "Preço");
  EXPECT_EQ(platform::environmentVariable("PRELVANTO_WIN32_TEST"), "Preço");
  platform::setEnvironmentVariableIfUnset("PRELVANTO_WIN32_TEST", "other");
  EXPECT_EQ(platform::environmentVariable("PRELVANTO_WIN32_TEST"), "Preço");
  wchar_t buffer[32];
  // The count is in wide characters without the terminator: Preço is five, though six bytes in
  // UTF-8, so the value was converted on its way in.
  EXPECT_EQ(GetEnvironmentVariableW(L"PRELVANTO_WIN32_TEST", buffer, 32), 5u);  // seen by Windows too
  platform::setEnvironmentVariable("PRELVANTO_WIN32_TEST", std::nullopt);
  EXPECT_FALSE(platform::environmentVariable("PRELVANTO_WIN32_TEST"));
}

TEST(Win32Beep, TheSystemBeepDoesNotThrow) {
  platform::setBeepHandler({});
  platform::beep();
  SUCCEED();
}

TEST(Win32NewFile, AppearsWholeUnderItsNameOnlyAtCommit) {
  TempFolder folder;
  const std::string target = folder.path() + "Desfazer.txt";
  {
    platform::NewFile f(target);
    f.write("linha 1\r\n");
    EXPECT_FALSE(platform::fileExists(target));
    EXPECT_TRUE(platform::fileExists(f.temporaryName()));
    f.commit();
  }
  EXPECT_EQ(readBytes(target), "linha 1\r\n");
  platform::writeNewFile(target, "nova");
  EXPECT_EQ(readBytes(target), "nova");
  {
    // Leaving the block without commit() discards the text, and the earlier content of the target
    // stays.
    platform::NewFile dropped(target);
    dropped.write("não");
  }
  EXPECT_EQ(readBytes(target), "nova");
  int entries = 0;
  // Exactly one entry means that neither the committed nor the dropped write left its temporary
  // file.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
  EXPECT_EQ(entries, 1);
  // The folder is missing, and the constructor itself already throws, before any write.
  EXPECT_THROW(platform::NewFile(folder.path() + "no\\such\\x.txt"), platform::FileWriteError);
}

}  // namespace

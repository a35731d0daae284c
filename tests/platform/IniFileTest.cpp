/*
 * Checks platform::IniFile on small files whose exact bytes are given, since line ends, blanks,
 * quotes and encoding all affect the result. Reading and writing run from tables with one named
 * case per rule; separate tests cover numbers, listings, permissions, failed writes and random
 * input. Files hold Windows-1252 unless they start with a UTF-8 byte order mark, while callers
 * pass and receive UTF-8. A change is on disk when the call returns: the write tests compare the
 * file's bytes while the IniFile object is still alive.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>
#include <random>

#include "TempFolder.h"
#include "platform/IniFile.h"

namespace {

using platform::IniFile;
using platformtest::readBytes;
using platformtest::TempFolder;
using platformtest::writeBytes;

// ---- reading

struct ReadCase {
  const char* name;
  std::string file;  // bytes on disk
  const char* section;
  const char* key;
  std::string expected;  // readString with the default "<default>"
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
  TempFolder folder;
  const std::string path = folder.path() + "test.ini";
  writeBytes(path, GetParam().file);
  // The marker default tells a key that was not found from one that is present but empty, which
  // reads as "".
  EXPECT_EQ(IniFile(path).readString(GetParam().section, GetParam().key, "<default>"),
            GetParam().expected);
}

// Blanks around a value are trimmed before a matching pair of quotes is removed, so K=" padded "
// keeps its inner blanks, while a lone quote stays in the value. Lookups use the first section of
// a name and do not go on to a second: J=3 in the repeated [DB] is not found. A header without its
// closing bracket is skipped as garbage, so the keys after it still belong to the section before.
// The explicit lengths in NulBytesDoNotStopTheLine keep the zero byte in the strings.
const ReadCase kReadCases[] = {
    {"Plain", "[DB]\r\nBRAVON=srv:/d/voq.fdb\r\n", "DB", "BRAVON", "srv:/d/voq.fdb"},
    {"SectionCaseInsensitive", "[db]\r\nX=1\r\n", "DB", "X", "1"},
    {"KeyCaseInsensitive", "[DB]\r\nbravon=a\r\n", "DB", "BrAvOn", "a"},
    {"AccentedNamesCaseInsensitive", "[A\xC7\xC3O]\r\nPRE\xC7O=1\r\n", "ação", "preço", "1"},
    {"ValueTrimmed", "[DB]\r\nK =  spaced value \t\r\n", "DB", "K", "spaced value"},
    {"NamesTrimmed", "  [ DB ]  \r\n   K=v\r\n", "DB", "K", "v"},
    {"DoubleQuotesRemoved", "[DB]\r\nK=\" padded \"\r\n", "DB", "K", " padded "},
    {"SingleQuotesRemoved", "[DB]\r\nK='x'\r\n", "DB", "K", "x"},
    {"UnmatchedQuoteKept", "[DB]\r\nK=\"x\r\n", "DB", "K", "\"x"},
    {"EmptyValue", "[DB]\r\nK=\r\n", "DB", "K", ""},
    {"EqualsInValue", "[DB]\r\nK=a=b\r\n", "DB", "K", "a=b"},
    {"MissingKeyGivesDefault", "[DB]\r\nK=1\r\n", "DB", "OTHER", "<default>"},
    {"MissingSectionGivesDefault", "[DB]\r\nK=1\r\n", "XX", "K", "<default>"},
    {"KeyOfAnotherSectionNotSeen", "[A]\r\nK=1\r\n[B]\r\nJ=2\r\n", "B", "K", "<default>"},
    {"FirstDuplicateKeyWins", "[DB]\r\nK=1\r\nK=2\r\n", "DB", "K", "1"},
    {"FirstDuplicateSectionWins", "[DB]\r\nK=1\r\n[DB]\r\nK=2\r\nJ=3\r\n", "DB", "J", "<default>"},
    {"UnixLineEnds", "[DB]\nA=1\nB=2\n", "DB", "B", "2"},
    {"OldMacLineEnds", "[DB]\rA=1\rB=2\r", "DB", "B", "2"},
    {"NoFinalLineEnd", "[DB]\r\nK=last", "DB", "K", "last"},
    {"Win1252ValueReadAsUtf8", "[DB]\r\nK=p\xE3o \x80\r\n", "DB", "K", "pão €"},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[DB]\r\nK=p\xC3\xA3o\r\n", "DB", "K", "pão"},
    {"CommentLinesIgnored", "[DB]\r\n;K=commented\r\nK=real\r\n", "DB", "K", "real"},
    {"CommentedKeyNotFound", "[DB]\r\n; K=1\r\n", "DB", "; K", "<default>"},
    {"GarbageLinesSkipped", "[DB]\r\nnot a key line\r\n\x01\x02\xFF\r\nK=ok\r\n", "DB", "K", "ok"},
    {"UnclosedSectionHeaderIgnored", "[DB]\r\n[broken\r\nK=still DB\r\n", "DB", "K", "still DB"},
    {"EmptyKeyIgnored", "[DB]\r\n=x\r\n", "DB", "", "<default>"},
    {"KeysBeforeAnySectionIgnored", "K=1\r\n[DB]\r\n", "DB", "K", "<default>"},
    {"BracketInsideSectionName", "[a]b]\r\nK=1\r\n", "a]b", "K", "1"},
    {"NulBytesDoNotStopTheLine", std::string("[DB]\r\nK=a\0b\r\n", 12), "DB", "K",
     std::string("a\0b", 3)},
    {"EmptyFile", "", "DB", "K", "<default>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, MissingFileGivesDefaults) {
  TempFolder folder;
  // A missing file is not an error for reading: the object behaves like one on an empty file.
  IniFile ini(folder.path() + "none.ini");
  EXPECT_EQ(ini.readString("DB", "K", "d"), "d");
  EXPECT_EQ(ini.readInteger("DB", "K", 7), 7);
  EXPECT_FALSE(ini.sectionExists("DB"));
  EXPECT_TRUE(ini.readSection("DB").empty());
}

TEST(IniFile, IntegersAndBooleansReadAsTheWindowsLibraryDoes) {
  TempFolder folder;
  const std::string path = folder.path() + "n.ini";
  writeBytes(path,
             "[N]\r\ndec=42\r\nneg=-17\r\nplus=+3\r\nhex=$1F\r\nhex2=0x10\r\nall=$FFFFFFFF\r\n"
             "junk=12abc\r\nbig=99999999999\r\nempty=\r\nt=1\r\nf=0\r\nword=true\r\n");
  IniFile ini(path);
  EXPECT_EQ(ini.readInteger("N", "dec", 0), 42);
  EXPECT_EQ(ini.readInteger("N", "neg", 0), -17);
  EXPECT_EQ(ini.readInteger("N", "plus", 0), 3);
  // Both the $ and the 0x prefix mean hexadecimal: $1F is 16 + 15 = 31.
  EXPECT_EQ(ini.readInteger("N", "hex", 0), 31);
  EXPECT_EQ(ini.readInteger("N", "hex2", 0), 16);
  // Eight hex digits fill all 32 bits, which read as a signed number give -1.
  EXPECT_EQ(ini.readInteger("N", "all", 0), -1);
  // Text that is not entirely a number gives the default; the leading 12 of "12abc" is not used.
  EXPECT_EQ(ini.readInteger("N", "junk", -5), -5);
  // 99999999999 is above the 32-bit maximum of 2147483647, so the default comes back instead of a
  // wrapped value.
  EXPECT_EQ(ini.readInteger("N", "big", -5), -5);
  EXPECT_EQ(ini.readInteger("N", "empty", -5), -5);
  // The defaults here are the opposite of the stored values, so a pass proves that the file was
  // read.
  EXPECT_TRUE(ini.readBool("N", "t", false));
  EXPECT_FALSE(ini.readBool("N", "f", true));
  // Booleans are read as numbers, so the word "true" does not count and either default comes back
  // unchanged. Nonzero numbers such as 42 are true.
  EXPECT_TRUE(ini.readBool("N", "word", true));
  EXPECT_FALSE(ini.readBool("N", "word", false));
  EXPECT_TRUE(ini.readBool("N", "dec", false));
}

TEST(IniFile, ListsSectionsAndKeysAsWritten) {
  TempFolder folder;
  const std::string path = folder.path() + "l.ini";
  writeBytes(path, "[First]\r\nAlpha=1\r\n;c=0\r\nbeta=2\r\nALPHA=3\r\n[Second]\r\nGamma=\r\n");
  IniFile ini(path);
  EXPECT_EQ(ini.readSections(), (std::vector<std::string>{"First", "Second"}));
  // The section is found whatever its case, and keys keep the spelling of their first appearance.
  // ALPHA repeats Alpha and ;c is a comment, so neither is listed.
  EXPECT_EQ(ini.readSection("FIRST"), (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_TRUE(ini.sectionExists("second"));
  EXPECT_TRUE(ini.valueExists("Second", "gamma"));
  EXPECT_FALSE(ini.valueExists("Second", "c"));
}

// Regression: listing a section compared every key with every key before
// it, so a file of half a million keys took minutes (a hang for the user).
TEST(IniFile, ListingASectionOfManyKeysTakesLinearTime) {
  TempFolder folder;
  const std::string path = folder.path() + "many.ini";
  // Comparing all pairs of this many keys would take about 125 thousand million comparisons. No
  // time limit is asserted; a return to that method would show as a test that barely finishes.
  constexpr int kKeys = 500000;
  std::string text = "[COLUNA]\r\n";
  for (int i = 0; i < kKeys; ++i) text += "k" + std::to_string(i) + "=v\r\n";
  // Differs from k0 only in case, so it is a duplicate and must not raise the count above kKeys.
  text += "K0=again\r\n";
  writeBytes(path, text);
  const std::vector<std::string> keys = IniFile(path).readSection("coluna");
  ASSERT_EQ(keys.size(), static_cast<size_t>(kKeys));
  EXPECT_EQ(keys.front(), "k0");
  EXPECT_EQ(keys.back(), "k" + std::to_string(kKeys - 1));
}

// ---- writing

struct WriteCase {
  const char* name;
  std::string before;  // bytes on disk ("<none>": no file)
  // Receives the IniFile already opened on the file holding `before`, and may make several
  // changes.
  std::function<void(IniFile&)> change;
  std::string after;
};

class IniWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyWhatItMust) {
  TempFolder folder;
  const std::string path = folder.path() + "w.ini";
  // Without a file the write has to create it; an empty `before` would instead mean an existing
  // file of no bytes.
  if (GetParam().before != "<none>") writeBytes(path, GetParam().before);
  IniFile ini(path);
  GetParam().change(ini);
  // Compares the whole file, so a change to an unrelated line fails the case too.
  EXPECT_EQ(readBytes(path), GetParam().after);
}

// A new key goes after the last line of its section that is not blank, comments included, which
// keeps the blank line before the next header. Any real write turns all line ends into CR LF, but
// erasing a missing section writes nothing and leaves "[B]\ny=2" as it was. In a value, CR and LF
// each become a blank, so "a\r\nb" is stored with two. Erasing removes all sections of the name,
// both [A] and [a], though reading uses just the first.
const WriteCase kWriteCases[] = {
    {"CreatesFileAndSection", "<none>", [](IniFile& i) { i.writeString("COLUNA", "Codigo", "A"); },
     "[COLUNA]\r\nCodigo=A\r\n"},
    {"ReplacesValueKeepingKeySpelling", "[S]\r\nKey=old\r\n",
     [](IniFile& i) { i.writeString("s", "KEY", "new"); }, "[S]\r\nKey=new\r\n"},
    {"KeepsCommentsOrderAndOtherSections",
     "; dbconfig\r\n[A]\r\nx=1\r\n; note\r\ny=2\r\n\r\n[B]\r\nz=3\r\n",
     [](IniFile& i) { i.writeString("A", "y", "20"); },
     "; dbconfig\r\n[A]\r\nx=1\r\n; note\r\ny=20\r\n\r\n[B]\r\nz=3\r\n"},
    {"AddsKeyAfterTheSectionsLastKey", "[A]\r\nx=1\r\n\r\n[B]\r\nz=3\r\n",
     [](IniFile& i) { i.writeString("A", "new", "v"); },
     "[A]\r\nx=1\r\nnew=v\r\n\r\n[B]\r\nz=3\r\n"},
    {"AddsKeyToEmptySection", "[A]\r\n[B]\r\n", [](IniFile& i) { i.writeString("A", "k", "v"); },
     "[A]\r\nk=v\r\n[B]\r\n"},
    {"AddsKeyAfterTheSectionsComments", "[A]\r\nx=1\r\n; about A\r\n\r\n[B]\r\n",
     [](IniFile& i) { i.writeString("A", "k", "v"); },
     "[A]\r\nx=1\r\n; about A\r\nk=v\r\n\r\n[B]\r\n"},
    {"AddsSectionAtTheEndAfterABlankLine", "[A]\r\nx=1\r\n",
     [](IniFile& i) { i.writeString("B", "k", "v"); }, "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"WritesLineEndsAsCrLf", "[A]\nx=1\n", [](IniFile& i) { i.writeString("A", "x", "2"); },
     "[A]\r\nx=2\r\n"},
    {"WritesWin1252", "<none>", [](IniFile& i) { i.writeString("Preço", "Ação", "pão €"); },
     "[Pre\xE7o]\r\nA\xE7\xE3o=p\xE3o \x80\r\n"},
    {"KeepsUtf8FileUtf8", "\xEF\xBB\xBF[A]\r\n", [](IniFile& i) { i.writeString("A", "k", "ç"); },
     "\xEF\xBB\xBF[A]\r\nk=\xC3\xA7\r\n"},
    {"KeepsUnmappedBytesOfOtherLines", "[A]\r\nraw=\x81\x8D\xFF\r\n",
     [](IniFile& i) { i.writeString("A", "k", "1"); }, "[A]\r\nraw=\x81\x8D\xFF\r\nk=1\r\n"},
    {"KeepsGarbageLines", "junk\r\n[A]\r\n???\r\n",
     [](IniFile& i) { i.writeString("A", "k", "1"); }, "junk\r\n[A]\r\n???\r\nk=1\r\n"},
    {"LineBreakInValueBecomesBlank", "<none>", [](IniFile& i) { i.writeString("A", "k", "a\r\nb"); },
     "[A]\r\nk=a  b\r\n"},
    {"WritesIntegersAndBooleans", "<none>",
     [](IniFile& i) {
       // Two writes through one object: the second must find the section the first created and add
       // its key below.
       i.writeInteger("A", "n", -12);
       i.writeBool("A", "b", true);
     },
     "[A]\r\nn=-12\r\nb=1\r\n"},
    {"EraseSectionRemovesAllItsLines", "[A]\r\nx=1\r\n;c\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n",
     [](IniFile& i) { i.eraseSection("A"); }, "[B]\r\ny=2\r\n"},
    {"EraseMissingSectionLeavesFileAlone", "[B]\ny=2", [](IniFile& i) { i.eraseSection("A"); },
     "[B]\ny=2"},
    {"DeleteKeyRemovesItsLine", "[A]\r\nx=1\r\ny=2\r\n", [](IniFile& i) { i.deleteKey("a", "X"); },
     "[A]\r\ny=2\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, IniWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, ValuesRoundTripThroughWin1252) {
  TempFolder folder;
  IniFile ini(folder.path() + "r.ini");
  const std::string values[] = {"Preço à vista", "“aspas” – €", "ÇÃÕÉ çãõé", "plain"};
  for (size_t i = 0; i < std::size(values); ++i)
    ini.writeString("Seção", "chave" + std::to_string(i), values[i]);
  // Reads with the names in capitals, so the accented letters of the section must also match
  // without regard to case.
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(ini.readString("SEÇÃO", "CHAVE" + std::to_string(i), ""), values[i]);
  // Characters outside the code page cannot be stored.
  ini.writeString("Seção", "cjk", "日本");
  // Each of the two characters is replaced by one question mark on writing, so the original text
  // cannot be recovered.
  EXPECT_EQ(ini.readString("Seção", "cjk", ""), "??");
}

#ifndef _WIN32
TEST(IniFile, WriteKeepsFilePermissions) {
  TempFolder folder;
  const std::string path = folder.path() + "p.ini";
  writeBytes(path, "[A]\r\n");
  // 0640 differs from the usual modes of a newly created file, 0644 or 0600, so a write that
  // replaced the file without copying its mode would be noticed.
  chmod(path.c_str(), 0640);
  IniFile(path).writeString("A", "k", "v");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask leaves out the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#endif

TEST(IniFile, WriteFailureThrows) {
  TempFolder folder;
  // A regular file that the paths below use as if it were a folder, so nothing can be opened or
  // created under it.
  writeBytes(folder.path() + "file", "x");
  // A folder in place of the file, a missing folder, a full device.
  EXPECT_THROW(IniFile(folder.path()).writeString("A", "k", "v"), platform::IniFileError);
  EXPECT_THROW(IniFile(folder.path() + "file/x.ini").writeString("A", "k", "v"),
               platform::IniFileError);
  // On Linux this device opens normally but refuses written data with "no space left", so the
  // error comes from the write and not from the open.
  EXPECT_THROW(IniFile("/dev/full").writeString("A", "k", "v"), platform::IniFileError);
  try {
    // Both calls sit in one try block; an error from either one reaches the handler and must carry
    // the same message.
    IniFile(folder.path() + "file/x.ini").eraseSection("A");
    IniFile(folder.path() + "file/x.ini").writeInteger("A", "k", 1);
    FAIL() << "no error";
  } catch (const platform::IniFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + folder.path() + "file/x.ini");
  }
}

TEST(IniFile, RandomBytesAreReadWithoutFault) {
  // Malformed files are read as far as they go; nothing reads past the data.
  TempFolder folder;
  const std::string path = folder.path() + "f.ini";
  // The fixed seed makes all rounds repeatable, so a failing file comes up again on the next run.
  std::mt19937 random(12345);
  // Mostly characters that mean something to the parser, plus parts of UTF-8 sequences and the
  // byte order mark, so short random strings often form headers, keys and broken versions of them.
  const char alphabet[] = "[]=;\r\n \t\"'aAbB\xC3\xA7\xEF\xBB\xBF\x80\xFF";
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int length = static_cast<int>(random() % 200);
    // The - 1 leaves out the terminating zero byte of the array.
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % (sizeof alphabet - 1)];
    writeBytes(path, bytes);
    IniFile ini(path);
    for (const std::string& section : ini.readSections()) {
      for (const std::string& key : ini.readSection(section)) {
        // Listing and lookup must agree: a name that readSection returns has to be found again,
        // however odd its bytes.
        EXPECT_TRUE(ini.valueExists(section, key)) << section << "/" << key;
        // The results are ignored here and in the next line; the calls just have to return without
        // crashing or throwing.
        ini.readString(section, key, "");
        ini.readInteger(section, key, 0);
      }
    }
    // The random text may already hold one or more [a] sections with a key b. The writer must then
    // change the same entry that the reader finds first, or the old value would come back.
    ini.writeString("a", "b", "c");
    EXPECT_EQ(ini.readString("a", "b", ""), "c");
  }
}

}  // namespace

/*
 * Checks the binary list file from both sides: the exact bytes written, and the refusal of
 * anything that does not fit the layout. A sample table with extreme values is encoded, decoded
 * and compared value by value, in memory and through real files. The damage tests patch single
 * bytes of that same encoding, so their offsets depend on the batch list's fields and on the first
 * row of the sample. Wrong input must end in ListFileError and leave a list that was already
 * loaded as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "dataset/BatchList.h"
#include "dataset/ListFile.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using dataset::FieldType;
using dataset::ListFileError;
using dataset::Table;
using dataset::Value;
using testsupport::TempDir;

namespace {

// Reads the low byte first. The casts to unsigned char keep bytes from 0x80 up from turning
// negative where char is signed: 0xFD 0x02 gives 253 + 512 = 765.
std::uint16_t u16At(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
// Overwrites in place and keeps the length, so a damage case changes one number and shifts nothing
// behind it.
void putU16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void putU32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// n counts copies, not bytes: 30 times "ç" is 30 characters but 60 bytes in UTF-8.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// A batch list exercising every field kind: nulls everywhere, texts at
// their width in characters with accents and 4-byte characters, extreme
// numbers.
Table sampleBatchList() {
  Table t(dataset::batchListFields());
  t.append();
  t.field("Codigo").setInteger(1234567);
  t.field("CodRef").setInteger(std::numeric_limits<std::int32_t>::min());
  // 60 characters but 30 × 2 + 30 × 4 = 180 bytes, so a width check that counted bytes would
  // refuse it.
  t.field("Produto").setString(repeat("ç", 30) + repeat("🙂", 30));
  t.field("Valor").setFloat(0.1 + 0.2);
  t.field("Perc").setInteger(-10);
  // Equal to 0.0 under ==, which is why the comparison of rows looks at the bits.
  t.field("NovoPreco2").setFloat(-0.0);
  t.field("NovoPreco3").setFloat(std::numeric_limits<double>::max());
  t.field("NovoPreco4").setFloat(std::numeric_limits<double>::denorm_min());
  t.field("Empresa").setString(repeat("É", 60));
  t.field("Calculado").setString("NÃO");
  t.field("Flag1").setString("");
  t.field("ABC").setString("-");
  t.field("Tabela").setString("S");
  t.field("RegraPrecoCalculo").setBoolean(true);
  t.field("Quantidade").setString("123456");
  t.post();
  t.append();  // a row of nulls only
  t.post();
  t.append();
  t.field("Codigo").setInteger(std::numeric_limits<std::int32_t>::max());
  t.field("Calculado").setString("SIM");
  t.field("RegraPrecoCalculo").setBoolean(false);
  t.field("Lucro").setFloat(12.34);
  t.post();
  return t;
}

// Compares field definitions, row count and then every value. The ASSERT macros leave only this
// helper, so a caller goes on after a failure.
void expectSameRows(const Table& a, const Table& b) {
  ASSERT_EQ(a.fields(), b.fields());
  ASSERT_EQ(a.recordCount(), b.recordCount());
  for (int r = 0; r < a.recordCount(); ++r) {
    for (int f = 0; f < a.fieldCount(); ++f) {
      SCOPED_TRACE("row " + std::to_string(r) + " field " + a.fields()[static_cast<std::size_t>(f)].name);
      const Value& x = a.valueAt(r, f);
      const Value& y = b.valueAt(r, f);
      // The index tells which kind of value is held, so a null never passes for a zero or an empty
      // text. It must match before std::get below may read y as a double.
      ASSERT_EQ(x.index(), y.index());
      if (const auto* d = std::get_if<double>(&x)) {
        EXPECT_EQ(std::memcmp(d, &std::get<double>(y), sizeof(double)), 0);  // bit for bit, -0.0 included
      } else {
        EXPECT_EQ(x, y);
      }
    }
  }
}

}  // namespace

// With no rows the file ends right after the descriptors, so the description length and the file
// size are the same number. Numbers are stored low byte first: 0xFD 0x02 is 0x02FD, which is 765.
TEST(ListFile, EmptyBatchListIsExactlyTheHeaderAndDescriptors) {
  const std::string bytes = dataset::encodeListFile(Table(dataset::batchListFields()));
  const unsigned char header[24] = {0x96, 0x19, 0xE0, 0xBD,  // magic
                                    1,    0,    0,    0,     // version
                                    24,   0,    0,    0,     // header length
                                    37,   0,                 // fields
                                    0,    0,    0,    0,     // rows
                                    3,    0,    0,    0,     // attributes
                                    0xFD, 0x02};             // description: 765
  ASSERT_EQ(bytes.size(), 765u);
  EXPECT_EQ(bytes.substr(0, 24), std::string(reinterpret_cast<const char*>(header), 24));
}

TEST(ListFile, DescriptorBytesAddUpToTheDescriptionLength) {
  // Walk the descriptors by the layout and check each against the field
  // definitions; the walk must end where the header says.
  const auto fields = dataset::batchListFields();
  const std::string b = dataset::encodeListFile(Table(fields));
  // Starts behind the 24-byte header. A descriptor is a length byte, the name and four 16-bit
  // numbers, so Codigo takes 1 + 6 + 8 = 15 bytes; a text field adds 12 bytes for its WIDTH
  // property.
  std::size_t at = 24;
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(static_cast<unsigned char>(b[at]), f.name.size());
    EXPECT_EQ(b.substr(at + 1, f.name.size()), f.name);
    at += 1 + f.name.size();
    const std::uint16_t width = u16At(b, at), type = u16At(b, at + 2), attributes = u16At(b, at + 4),
                        properties = u16At(b, at + 6);
    at += 8;
    EXPECT_EQ(attributes, 0);
    switch (f.type) {
      case FieldType::Integer:
        EXPECT_EQ(width, 4);
        EXPECT_EQ(type, 1);
        EXPECT_EQ(properties, 0);
        break;
      case FieldType::Float:
        EXPECT_EQ(width, 8);
        EXPECT_EQ(type, 4);
        EXPECT_EQ(properties, 0);
        break;
      case FieldType::Boolean:
        EXPECT_EQ(width, 2);
        EXPECT_EQ(type, 3);
        EXPECT_EQ(properties, 0);
        break;
      case FieldType::Text:
        EXPECT_EQ(width, 1);
        EXPECT_EQ(type, 0x49);
        // Must stop the test if it fails: the 12 bytes read next exist only when there is exactly
        // one property.
        ASSERT_EQ(properties, 1);
        EXPECT_EQ(b.substr(at, 6), std::string("\x05WIDTH"));
        EXPECT_EQ(u16At(b, at + 6), 2);  // size
        EXPECT_EQ(u16At(b, at + 8), 2);  // type
        EXPECT_EQ(u16At(b, at + 10), f.width);
        at += 12;
        break;
    }
  }
  EXPECT_EQ(u16At(b, at), 0);  // table properties
  at += 2;
  EXPECT_EQ(at, 765u);
  // The length in the header is counted from the start of the file, header included, so it equals
  // the position where the walk ends and the rows begin.
  EXPECT_EQ(u16At(b, 22), at);
}

TEST(ListFile, RoundTripKeepsEveryFieldNullsIncluded) {
  const Table original = sampleBatchList();
  const std::string bytes = dataset::encodeListFile(original);
  EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 3);  // row count
  expectSameRows(original, dataset::decodeListFile(bytes));
  // Encoding what was decoded gives the same bytes.
  EXPECT_EQ(dataset::encodeListFile(dataset::decodeListFile(bytes)), bytes);
}

// A character takes up to 4 bytes in UTF-8. 63 characters need at most 252 bytes, which a one-byte
// length can hold; 100 characters may need 400, which it cannot. Curta sits at that upper limit,
// and the 200 bytes of Nota would fit one byte, so the prefix has to follow the declared width and
// not the actual text.
TEST(ListFile, WideTextFieldsUseATwoByteLengthPrefix) {
  Table t({{"Nota", FieldType::Text, 100}, {"Curta", FieldType::Text, 63}});
  t.append();
  t.field("Nota").setString(repeat("ã", 100));  // 200 bytes
  t.field("Curta").setString(repeat("🙂", 63));  // 252 bytes
  t.post();
  const std::string bytes = dataset::encodeListFile(t);
  expectSameRows(t, dataset::decodeListFile(bytes));
}

TEST(ListFile, WriteThenReadThroughAFileLeavesNoTemporaryBehind) {
  TempDir dir;
  const fs::path file = dir.path() / "lista.xml";
  const Table original = sampleBatchList();
  dataset::writeListFile(file, Table(dataset::batchListFields()));
  dataset::writeListFile(file, original);  // replaces the empty list
  expectSameRows(original, dataset::readListFile(file));
  // The default-constructed iterator marks the end of the folder. A single entry after two writes
  // shows that replacing a file leaves nothing else beside it.
  std::vector<fs::path> entries(fs::directory_iterator(dir.path()), {});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].filename(), "lista.xml");
}

// The parent folder does not exist, and the writer must report that instead of creating it. The
// path in the message tells the user which file failed.
TEST(ListFile, WritingIntoAMissingFolderFailsAndNamesTheFile) {
  TempDir dir;
  const fs::path file = dir.path() / "nao-existe" / "x.xml";
  try {
    dataset::writeListFile(file, sampleBatchList());
    FAIL() << "no error";
  } catch (const ListFileError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
}

TEST(ListFile, ReadingAMissingFileFailsWithAClearMessage) {
  TempDir dir;
  EXPECT_THROW(dataset::readListFile(dir.path() / "nada.xml"), ListFileError);
  EXPECT_THROW(dataset::readListFile(dir.path()), ListFileError);  // a folder
}

TEST(ListFile, LoadReplacesTheRowsOfABatchList) {
  TempDir dir;
  const fs::path file = dir.path() / "CalcTemp.xml";
  dataset::writeListFile(file, sampleBatchList());
  Table list(dataset::batchListFields());
  // This row must be gone after loading, because the file replaces the rows and does not add to
  // them. Loading also puts the current row back on the first one.
  list.append();
  list.field("Codigo").setInteger(42);
  list.post();
  dataset::loadListFile(file, list);
  expectSameRows(sampleBatchList(), list);
  EXPECT_EQ(list.currentRow(), 0);
  list.moveTo(2);
  EXPECT_EQ(list.field("Calculado").asString(), "SIM");
}

TEST(ListFile, LoadRefusesAFileOfOtherFieldsAndKeepsTheList) {
  TempDir dir;
  const fs::path file = dir.path() / "outra.xml";
  // A valid list file whose one field even has a name known to the batch list. It must still be
  // refused, since the whole set of fields has to match, and the rows already in the list must
  // survive.
  Table other({{"Codigo", FieldType::Integer, 0}});
  other.append();
  other.field("Codigo").setInteger(1);
  other.post();
  dataset::writeListFile(file, other);
  Table list = sampleBatchList();
  EXPECT_THROW(dataset::loadListFile(file, list), ListFileError);
  expectSameRows(sampleBatchList(), list);
}

// Tries every proper prefix, the empty one included. Cuts that fall exactly between two rows are
// covered as well: the header still announces three rows, so the decoder must miss the rest.
TEST(ListFile, EveryTruncationIsRefused) {
  const std::string bytes = dataset::encodeListFile(sampleBatchList());
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_THROW(dataset::decodeListFile(std::string_view(bytes).substr(0, n)), ListFileError);
  }
}

TEST(ListFile, DamagedOrForeignPacketsAreRefused) {
  const std::string good = dataset::encodeListFile(sampleBatchList());
  // Descriptors: Codigo and CodRef take 15 bytes each from offset 24;
  // Produto's WIDTH value sits 8 + 8 + 6 + 4 bytes into its own. Rows start
  // at 765; the first text of row 1 is Produto, after the null mask (5
  // bytes) and the two integers (8 bytes).
  const std::size_t productLength = 765 + 5 + 8;
  struct Case {
    const char* name;
    // Changes a fresh copy of the good bytes, so cases cannot influence one another.
    std::function<void(std::string&)> damage;
    const char* message;  // a part of the error's text
  };
  // Offsets are sums over the layout. 24 + 7 is the data width of Codigo, behind its length byte
  // and six letters, and 2 more is its type. The duplicate name turns the last three letters of
  // CodRef into "igo". The null mask has 5 bytes, or 40 bits, for 37 fields, so the top bit of the
  // fifth byte belongs to no field and must be 0. The row count sits at offset 14 and is tried one
  // too high, one too low and far past the end.
  const Case cases[] = {
      {"wrong magic", [](std::string& b) { b[0] = 'P'; }, "assinatura"},
      {"zip file", [](std::string& b) { b = "PK\x03\x04" + b.substr(4); }, "assinatura"},
      {"version 2", [](std::string& b) { putU32(b, 4, 2); }, "versão 2"},
      {"header length 25", [](std::string& b) { putU32(b, 8, 25); }, "cabeçalho"},
      {"no fields", [](std::string& b) { putU16(b, 12, 0); }, "não tem campos"},
      {"more fields than described", [](std::string& b) { putU16(b, 12, 38); }, ""},
      {"fewer fields than described", [](std::string& b) { putU16(b, 12, 36); }, ""},
      {"row count one more", [](std::string& b) { putU32(b, 14, 4); }, "linha 4"},
      {"row count past the end", [](std::string& b) { putU32(b, 14, 0xFFFFFFFF); }, "comporta"},
      {"row count one less", [](std::string& b) { putU32(b, 14, 2); }, "bytes a mais"},
      {"description length too long", [](std::string& b) { putU16(b, 22, 766); }, "descrição"},
      {"description length past the end", [](std::string& b) { putU16(b, 22, 0xFFFF); }, "fim do arquivo"},
      {"name length past the end", [](std::string& b) { b[24] = static_cast<char>(0xFF); }, ""},
      {"unknown type", [](std::string& b) { putU16(b, 24 + 7 + 2, 7); }, "tipo 7"},
      {"integer of data width 8", [](std::string& b) { putU16(b, 24 + 7, 8); }, "largura de dados"},
      {"text width 0", [](std::string& b) { putU16(b, 24 + 15 + 15 + 8 + 8 + 6 + 4, 0); }, "largura 0"},
      {"two fields of one name", [](std::string& b) { b[24 + 7 + 8 + 4] = 'i'; b[24 + 7 + 8 + 5] = 'g'; b[24 + 7 + 8 + 6] = 'o'; },
       "repetido"},
      {"text longer than its width",
       [&](std::string& b) {
         // The length byte goes from 180 to 181 together with the inserted byte, so the layout
         // stays consistent and the field's width is the rule that is broken.
         b[productLength] = static_cast<char>(static_cast<unsigned char>(b[productLength]) + 1);
         b.insert(productLength + 1, "x");  // 61 characters in a field of 60
       },
       "texto inválido"},
      {"text not UTF-8", [&](std::string& b) { b[productLength + 1] = static_cast<char>(0xFF); }, "texto inválido"},
      {"boolean 2",
       [&](std::string& b) {
         // Row 3: RegraPrecoCalculo false, the second-to-last value of the
         // file before the null Quantidade: find it from the end.
         b[b.size() - 2] = 2;
       },
       "valor lógico"},
      {"unused null-mask bit", [](std::string& b) { b[765 + 4] = static_cast<char>(b[765 + 4] | 0x80); }, "nulo"},
      {"a byte after the last row", [](std::string& b) { b.push_back('\0'); }, "bytes a mais"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    try {
      dataset::decodeListFile(bytes, "x.xml");
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ListFileError& e) {
      EXPECT_NE(std::string(e.what()).find("x.xml"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// The fixed seed gives the same 3000 inputs on every run, so a failure can be repeated. Any
// exception other than ListFileError leaves the loop and fails the test.
TEST(ListFile, RandomBytesAndMutationsNeverCrash) {
  const std::string good = dataset::encodeListFile(sampleBatchList());
  std::mt19937 random(20240607);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string bytes = good;
    // Every third input is pure noise of 0 to 1999 bytes. Half of these get the real first four
    // bytes back, when long enough, so they pass the signature check and reach the header checks
    // behind it.
    if (i % 3 == 0) {
      bytes.resize(random() % 2000);
      for (char& c : bytes) c = static_cast<char>(random());
      if (i % 2 == 0 && bytes.size() >= 4) std::memcpy(bytes.data(), good.data(), 4);
    } else {
      // The other inputs are the good file with 1 to 4 byte writes at random places, which gets
      // much deeper into the decoder than noise does.
      for (int k = 0; k < 1 + i % 4; ++k) bytes[random() % bytes.size()] = static_cast<char>(random());
    }
    try {
      Table t = dataset::decodeListFile(bytes);
      // A changed byte may still give a valid file, for example inside a number. Such a file must
      // encode to the same size, so no byte was silently skipped on reading.
      EXPECT_EQ(dataset::encodeListFile(t).size(), bytes.size());  // what is accepted is well-formed
    } catch (const ListFileError&) {
      ++refused;
    }
  }
  // There are exactly 1000 noise inputs, so passing this bound needs refusals among the lightly
  // changed files too.
  EXPECT_GT(refused, 1000);
}

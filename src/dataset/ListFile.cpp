/*
 * Turns a Table into the bytes of a list file and back. The file is a header with the field
 * descriptions, then the rows, each a bit mask of its nulls followed by the values that are not
 * null. encodeListFile builds the packet in memory with Writer; decodeListFile takes it apart with
 * Reader and throws ListFileError at the first thing that does not fit. writeListFile and
 * readListFile add the disk access, and loadListFile changes its table only after the whole file
 * was decoded and its fields compared.
 */
#include "dataset/ListFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Utf8.h"
#include "platform/AsciiCase.h"
#include "platform/Files.h"

namespace dataset {

namespace {

constexpr unsigned char kMagic[4] = {0x96, 0x19, 0xE0, 0xBD};
constexpr std::uint32_t kVersion = 1;
// The fixed part before the field descriptions: signature 4, version 4, this length 4, field count
// 2, row count 4, attributes 4 and description length 2 make 24 bytes.
constexpr std::uint32_t kHeaderLength = 24;
constexpr std::uint32_t kAttributes = 3;
constexpr std::uint16_t kTypeInteger = 1, kTypeBoolean = 3, kTypeFloat = 4, kTypeText = 0x49;
constexpr std::uint16_t kPropertyTypeInteger = 2;
constexpr std::string_view kWidthProperty = "WIDTH";

std::uint16_t typeCode(FieldType t) {
  switch (t) {
    case FieldType::Integer: return kTypeInteger;
    case FieldType::Float: return kTypeFloat;
    case FieldType::Boolean: return kTypeBoolean;
    case FieldType::Text: return kTypeText;
  }
  return 0;
}

// Bytes of the value in a row: fixed for numbers, the length prefix's width
// for text.
std::uint16_t dataWidth(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Integer: return 4;
    case FieldType::Float: return 8;
    case FieldType::Boolean: return 2;
    // A code point takes up to 4 bytes in UTF-8, so width 63 (252 bytes) still fits a one-byte
    // length and width 64 (256) needs two. At maxTextWidth the longest text is 65532 bytes, which
    // two bytes can hold.
    case FieldType::Text: return f.width * 4 <= 255 ? 1 : 2;
  }
  return 0;
}

// Builds the packet with the low byte of each number first, whatever the machine's own byte order:
// u16(0x1234) appends 34, then 12. The wider calls are made of the narrower ones.
class Writer {
 public:
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) { u8(v & 0xFF), u8(v >> 8); }
  void u32(std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
  void u64(std::uint64_t v) { u32(v & 0xFFFFFFFFu), u32(static_cast<std::uint32_t>(v >> 32)); }
  void bytes(std::string_view s) { out_.append(s); }
  void name(std::string_view s) {
    // The length goes into one byte; a longer name would be cut to a wrong length and shift
    // everything after it.
    if (s.size() > 255) throw ListFileError("Nome de campo longo demais para o arquivo de lista: " + std::string(s));
    u8(static_cast<std::uint8_t>(s.size()));
    bytes(s);
  }
  std::size_t size() const { return out_.size(); }
  // Gives the buffer itself, so that encodeListFile can fill in the description length afterwards
  // and move the result out.
  std::string& str() { return out_; }

 private:
  std::string out_;
};

// Reads from the packet; every read checks what is left and throws
// ListFileError naming what was being read when the packet ends first.
class Reader {
 public:
  // Keeps a view of the bytes, not a copy, so the caller's buffer must outlive the reader and the
  // views it returns.
  Reader(std::string_view bytes, const std::string& source) : data_(bytes), source_(source) {}

  [[noreturn]] void fail(const std::string& why) const {
    throw ListFileError("O arquivo \"" + source_ + "\" não é uma lista válida: " + why + ".");
  }
  void need(std::size_t n, const char* what) const {
    // Compares with what is left instead of adding n to pos_, a sum that could wrap around. The
    // callers' `what` starts with its article, so "o cabeçalho" completes the message to "antes do
    // fim do cabeçalho".
    if (n > data_.size() - pos_) fail(std::string("o arquivo termina antes do fim d") + what);
  }
  std::uint8_t u8(const char* what) {
    need(1, what);
    return static_cast<std::uint8_t>(data_[pos_++]);
  }
  std::uint16_t u16(const char* what) {
    need(2, what);
    std::uint16_t v = static_cast<std::uint16_t>(byteAt(pos_) | byteAt(pos_ + 1) << 8);
    pos_ += 2;
    return v;
  }
  std::uint32_t u32(const char* what) {
    need(4, what);
    std::uint32_t v = 0;
    // Starts at the highest byte and shifts down to the lowest: the bytes 01 02 00 00 give 0x0201,
    // which is 513.
    for (int i = 3; i >= 0; --i) v = v << 8 | byteAt(pos_ + static_cast<std::size_t>(i));
    pos_ += 4;
    return v;
  }
  std::uint64_t u64(const char* what) {
    need(8, what);
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | byteAt(pos_ + static_cast<std::size_t>(i));
    pos_ += 8;
    return v;
  }
  std::string_view bytes(std::size_t n, const char* what) {
    need(n, what);
    std::string_view s = data_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  std::string_view name(const char* what) { return bytes(u8(what), what); }
  std::size_t pos() const { return pos_; }
  std::size_t left() const { return data_.size() - pos_; }

 private:
  // Goes through unsigned char because a plain char may be signed; a byte such as 0xFF would then
  // widen to a negative number and spoil the bits it is combined with.
  std::uint32_t byteAt(std::size_t i) const { return static_cast<unsigned char>(data_[i]); }
  std::string_view data_;
  std::string source_;
  std::size_t pos_ = 0;
};

std::string systemError(const std::string& what, const std::filesystem::path& path, const std::string& reason) {
  return what + " \"" + path.string() + "\": " + reason;
}

std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace

std::string encodeListFile(const Table& table) {
  const auto& fields = table.fields();
  if (fields.size() > std::numeric_limits<std::uint16_t>::max())
    throw ListFileError("Campos demais para o arquivo de lista");
  Writer w;
  w.bytes(std::string_view(reinterpret_cast<const char*>(kMagic), 4));
  w.u32(kVersion);
  w.u32(kHeaderLength);
  w.u16(static_cast<std::uint16_t>(fields.size()));
  w.u32(static_cast<std::uint32_t>(table.recordCount()));
  w.u32(kAttributes);
  // Remembers where the description length belongs (offset 22) and writes a zero there, as the
  // length is known only after the fields are written.
  const std::size_t descriptionLengthAt = w.size();
  w.u16(0);
  for (const FieldDef& f : fields) {
    w.name(f.name);
    w.u16(dataWidth(f));
    w.u16(typeCode(f.type));
    w.u16(0);
    if (f.type == FieldType::Text) {
      w.u16(1);
      w.name(kWidthProperty);
      w.u16(2);
      w.u16(kPropertyTypeInteger);
      w.u16(static_cast<std::uint16_t>(f.width));
    } else {
      w.u16(0);
    }
  }
  // The count of properties of the list itself, none here; decodeListFile reads this count and
  // skips whatever properties follow it.
  w.u16(0);
  if (w.size() > std::numeric_limits<std::uint16_t>::max())
    throw ListFileError("Descrição dos campos longa demais para o arquivo de lista");
  // Counts from the start of the file, header included. A single Integer field Codigo gives 24 +
  // 15 + 2 = 41: the header, the name with its length byte (7) and four 16-bit numbers (8), then
  // the property count above.
  const auto descriptionLength = static_cast<std::uint16_t>(w.size());
  w.str()[descriptionLengthAt] = static_cast<char>(descriptionLength & 0xFF);
  w.str()[descriptionLengthAt + 1] = static_cast<char>(descriptionLength >> 8);

  // One bit per field, rounded up to whole bytes: the 37 fields of the batch list take 5.
  const std::size_t maskBytes = (fields.size() + 7) / 8;
  const RowStore& rows = table.rows();
  for (int r = 0; r < rows.size(); ++r) {
    const std::vector<Value> row = rows.row(r);
    std::string mask(maskBytes, '\0');
    // A set bit means null. Field index 10 is bit 2 of byte 1.
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (isNull(row[i])) mask[i / 8] = static_cast<char>(mask[i / 8] | (1 << (i % 8)));
    w.bytes(mask);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Value& v = row[i];
      // A null takes no room beyond its mask bit, so rows differ in length and can be read only in
      // sequence.
      if (isNull(v)) continue;
      switch (fields[i].type) {
        case FieldType::Integer: w.u32(static_cast<std::uint32_t>(std::get<std::int32_t>(v))); break;
        case FieldType::Float: {
          std::uint64_t bits;
          double d = std::get<double>(v);
          // Copies the double's bits unchanged, so the number read back is exactly the one
          // written, with no rounding through text.
          std::memcpy(&bits, &d, sizeof bits);
          w.u64(bits);
          break;
        }
        case FieldType::Boolean: w.u16(std::get<bool>(v) ? 1 : 0); break;
        case FieldType::Text: {
          const std::string& s = std::get<std::string>(v);
          if (dataWidth(fields[i]) == 1) w.u8(static_cast<std::uint8_t>(s.size()));
          else w.u16(static_cast<std::uint16_t>(s.size()));
          w.bytes(s);
          break;
        }
      }
    }
  }
  // str() returns a reference, so without the move the whole packet would be copied.
  return std::move(w.str());
}

Table decodeListFile(std::string_view bytes, const std::string& source) {
  Reader r(bytes, source);
  // The size is tested first, so that memcmp does not read past the end of a very short file.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0)
    r.fail("a assinatura do arquivo não é a de uma lista");
  r.bytes(4, "o cabeçalho");
  if (std::uint32_t v = r.u32("o cabeçalho"); v != kVersion) r.fail("versão " + std::to_string(v) + " desconhecida");
  if (std::uint32_t v = r.u32("o cabeçalho"); v != kHeaderLength)
    r.fail("tamanho de cabeçalho " + std::to_string(v) + " desconhecido");
  const std::uint16_t fieldCount = r.u16("o cabeçalho");
  const std::uint32_t rowCount = r.u32("o cabeçalho");
  // The attributes are read only to step over them; their value is not checked.
  r.u32("o cabeçalho");
  const std::uint16_t descriptionLength = r.u16("o cabeçalho");
  if (fieldCount == 0) r.fail("a lista não tem campos");
  // An early refusal for a length that cannot be right; the exact comparison follows once the
  // descriptions have been read.
  if (descriptionLength > bytes.size())
    r.fail("a descrição dos campos (" + std::to_string(descriptionLength) + " bytes) passa do fim do arquivo");

  std::vector<FieldDef> fields;
  std::vector<std::uint16_t> widths;
  for (std::uint16_t i = 0; i < fieldCount; ++i) {
    const char* what = "a descrição dos campos";
    FieldDef f;
    f.name = std::string(r.name(what));
    const std::uint16_t width = r.u16(what);
    const std::uint16_t type = r.u16(what);
    r.u16(what);
    const std::uint16_t properties = r.u16(what);
    int maxLength = 0;
    for (std::uint16_t p = 0; p < properties; ++p) {
      std::string_view name = r.name(what);
      const std::uint16_t size = r.u16(what);
      const std::uint16_t propertyType = r.u16(what);
      // Takes the value by its stated size before looking at the name, so a property other than
      // WIDTH is skipped without being understood.
      std::string_view value = r.bytes(size, what);
      if (name == kWidthProperty) {
        if (size != 2 || propertyType != kPropertyTypeInteger) r.fail("propriedade WIDTH inválida no campo " + f.name);
        maxLength = static_cast<unsigned char>(value[0]) | static_cast<unsigned char>(value[1]) << 8;
      }
    }
    switch (type) {
      case kTypeInteger: f.type = FieldType::Integer; break;
      case kTypeFloat: f.type = FieldType::Float; break;
      case kTypeBoolean: f.type = FieldType::Boolean; break;
      case kTypeText:
        f.type = FieldType::Text;
        f.width = maxLength;
        // maxLength is still 0 when a text field came without a WIDTH property, so that case is
        // refused here too.
        if (maxLength < 1 || maxLength > maxTextWidth)
          r.fail("largura " + std::to_string(maxLength) + " inválida no campo " + f.name);
        break;
      default: r.fail("tipo " + std::to_string(type) + " desconhecido no campo " + f.name);
    }
    if (f.name.empty()) r.fail("campo sem nome");
    // Needs the type and text width set above. The stored width must agree because the row loop
    // picks the size of a text's length prefix by it: a text field of width 60 must say 1.
    if (width != dataWidth(f)) r.fail("largura de dados " + std::to_string(width) + " inválida no campo " + f.name);
    for (const FieldDef& other : fields)
      if (platform::sameAsciiText(other.name, f.name)) r.fail("campo repetido " + f.name);
    fields.push_back(std::move(f));
    widths.push_back(width);
  }
  const std::uint16_t tableProperties = r.u16("a descrição dos campos");
  for (std::uint16_t p = 0; p < tableProperties; ++p) {
    const char* what = "as propriedades da lista";
    r.name(what);
    const std::uint16_t size = r.u16(what);
    r.u16(what);
    r.bytes(size, what);
  }
  // Reading must end exactly where the header says the rows begin; otherwise the next bytes would
  // be taken for a null mask.
  if (r.pos() != descriptionLength)
    r.fail("a descrição dos campos tem " + std::to_string(r.pos()) + " bytes, o cabeçalho diz " +
           std::to_string(descriptionLength));

  const std::size_t maskBytes = (fields.size() + 7) / 8;
  // Each row takes at least its mask, so this bounds the count before the loop starts: with 5 mask
  // bytes and 100 bytes left, more than 20 rows cannot be true. maskBytes is at least 1 because an
  // empty field list was refused above.
  if (rowCount > r.left() / maskBytes)
    r.fail("o cabeçalho diz " + std::to_string(rowCount) + " linhas, mais do que o arquivo comporta");
  RowStore rows(fields);
  // Capped, so that the count in the header alone does not decide how much is reserved; a longer
  // list grows as rows are appended.
  rows.reserve(static_cast<int>(std::min<std::size_t>(rowCount, 65536)));
  std::vector<Value> row(fields.size());
  for (std::uint32_t n = 0; n < rowCount; ++n) {
    const std::string where = "a linha " + std::to_string(n + 1);
    const char* what = where.c_str();
    std::string_view mask = r.bytes(maskBytes, what);
    // The unused high bits of the last mask byte must be zero. With 37 fields the fifth byte uses
    // 5 bits, and the upper 3 are tested.
    if (fields.size() % 8 != 0 && (static_cast<unsigned char>(mask.back()) >> (fields.size() % 8)) != 0)
      r.fail("marcas de nulo inválidas na linha " + std::to_string(n + 1));
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // The row vector is reused, so a null must clear what the previous row left in this place.
      row[i] = Value();
      if (static_cast<unsigned char>(mask[i / 8]) >> (i % 8) & 1) continue;
      switch (fields[i].type) {
        case FieldType::Integer: row[i] = static_cast<std::int32_t>(r.u32(what)); break;
        case FieldType::Float: {
          std::uint64_t bits = r.u64(what);
          double d;
          std::memcpy(&d, &bits, sizeof d);
          row[i] = d;
          break;
        }
        case FieldType::Boolean: {
          std::uint16_t b = r.u16(what);
          if (b > 1) r.fail("valor lógico inválido no campo " + fields[i].name + " da linha " + std::to_string(n + 1));
          row[i] = b == 1;
          break;
        }
        case FieldType::Text: {
          std::size_t length = widths[i] == 1 ? r.u8(what) : r.u16(what);
          std::string_view s = r.bytes(length, what);
          // The prefix counts bytes but the field's width counts code points, so the text is
          // checked as UTF-8 and then measured in characters.
          if (!platform::utf8Valid(s) || platform::utf8Length(s) > static_cast<std::size_t>(fields[i].width))
            r.fail("texto inválido no campo " + fields[i].name + " da linha " + std::to_string(n + 1));
          row[i] = std::string(s);
          break;
        }
      }
    }
    rows.append(row);
  }
  if (r.left() != 0) r.fail(std::to_string(r.left()) + " bytes a mais depois da última linha");

  // The fields are moved only now, because the row loop still reads their types and names.
  Table table(std::move(fields));
  table.replaceRows(std::move(rows));
  return table;
}

void writeListFile(const std::filesystem::path& path, const Table& table) {
  // Encoded before the disk is touched, so a table that cannot be encoded leaves an existing file
  // as it was.
  const std::string bytes = encodeListFile(table);
  try {
    platform::replaceFile(pathText(path), bytes, platform::SyncToDisk::Yes);
  } catch (const platform::FileError& e) {
    throw ListFileError(systemError("Não foi possível gravar o arquivo", path, e.what()));
  }
}

Table readListFile(const std::filesystem::path& path) {
  platform::InputFile file;
  if (!file.open(pathText(path))) throw ListFileError(systemError("Não foi possível abrir o arquivo", path, file.errorText()));
  std::string content;
  char buffer[65536];
  for (;;) {
    // Zero is the end of the file and a negative result is an error, which drops what was read so
    // far instead of decoding half a list.
    const long n = file.read(buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) throw ListFileError(systemError("Não foi possível ler o arquivo", path, file.errorText()));
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return decodeListFile(content, path.string());
}

void loadListFile(const std::filesystem::path& path, Table& into) {
  Table loaded = readListFile(path);
  const auto& want = into.fields();
  const auto& got = loaded.fields();
  // The sizes are compared first, and `same` in the loop condition keeps got[i] from being read
  // when they differ. Fields must match in order as well as in name, type and width.
  bool same = want.size() == got.size();
  for (std::size_t i = 0; same && i < want.size(); ++i)
    same = platform::sameAsciiText(want[i].name, got[i].name) && want[i].type == got[i].type && want[i].width == got[i].width;
  if (!same)
    throw ListFileError("O arquivo \"" + path.string() + "\" não é uma lista deste tipo: os campos não conferem.");
  // Reached only when everything fits, so after any error `into` still holds its old rows.
  into.replaceRows(loaded.takeRows());
}

}  // namespace dataset

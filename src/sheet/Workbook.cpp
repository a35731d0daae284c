/*
 * Picks a reader by the first bytes of the content and hands out worksheets by number. Zip content
 * goes to XlsxReader over a ZipArchive, OLE2 content to openOle, which pulls out one stream and
 * gives it to BiffReader; other content is refused with a SheetError. Both ways in, from a path
 * and from bytes, end with a WorkbookSource in source_ and one empty slot in sheets_ for each
 * sheet name. sheet() fills a slot from the source the first time that number is asked for.
 */
#include "sheet/Workbook.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "sheet/BiffReader.h"
#include "sheet/CompoundFile.h"
#include "sheet/XlsxReader.h"
#include "sheet/ZipArchive.h"

namespace sheet {

namespace {

constexpr unsigned char kZipMagic[4] = {'P', 'K', 0x03, 0x04};
constexpr unsigned char kEmptyZipMagic[4] = {'P', 'K', 0x05, 0x06};
constexpr unsigned char kOleMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// u8string() yields char8_t text, which does not convert to std::string, so the UTF-8 bytes are
// copied over one by one.
std::string pathText(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void openFile(platform::InputFile& file, const std::filesystem::path& path, const std::string& name) {
  if (!file.open(pathText(path)))
    throw SheetError("Não foi possível abrir o arquivo \"" + name + "\": " + file.errorText() + ".");
}

// Being [[noreturn]], it lets callers cast the count to an unsigned size right after the n < 0
// test.
[[noreturn]] void failedRead(const platform::InputFile& file, const std::string& name) {
  throw SheetError("Não foi possível ler o arquivo \"" + name + "\": " + file.errorText() + ".");
}

// The first bytes of a regular file; throws SheetError when it cannot be
// read.
std::string leadingBytes(const std::filesystem::path& path, const std::string& name) {
  // Windows opens no folder as a file ("Access denied"): a folder is told
  // from a workbook before it is opened.
  if (platform::directoryExists(pathText(path)))
    throw SheetError("O arquivo \"" + name + "\" não é uma pasta de trabalho do Excel (.xlsx ou .xls).");
  platform::InputFile file;
  openFile(file, path, name);
  if (!file.isRegular())
    throw SheetError("O arquivo \"" + name + "\" não é uma pasta de trabalho do Excel (.xlsx ou .xls).");
  char buf[8];
  const long n = file.read(buf, sizeof buf);
  if (n < 0) failedRead(file, name);
  // A file shorter than eight bytes gives a shorter string, and an empty one an empty string;
  // startsWith then compares nothing past its end.
  return std::string(buf, static_cast<std::size_t>(n));
}

// The whole file, refused above `maxBytes`.
std::string wholeFile(const std::filesystem::path& path, const std::string& name, std::uint64_t maxBytes) {
  platform::InputFile file;
  openFile(file, path, name);
  std::string data;
  char buf[65536];
  for (;;) {
    const long n = file.read(buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) failedRead(file, name);
    // data never grows past maxBytes, so the subtraction cannot wrap. With a limit of 100000 and
    // 65536 bytes held, 34464 may still come; a larger piece is refused before it is appended.
    if (static_cast<std::uint64_t>(n) > maxBytes - data.size())
      throw SheetError("O arquivo \"" + name + "\" é grande demais para ser lido.");
    data.append(buf, static_cast<std::size_t>(n));
  }
  return data;
}

// An OLE2 file: the BIFF workbook in its "Workbook" stream (Excel 97 and
// later) or its "Book" stream (Excel 5 and 95).
std::unique_ptr<WorkbookSource> openOle(const std::string& file, const std::string& name, const OpenOptions& options) {
  CompoundFile ole(file, name);
  // Excel stores a password-protected .xlsx as an OLE2 file with this stream. Testing for it first
  // gives the password message; later, the file would be reported as having no workbook.
  if (ole.contains(u"EncryptedPackage")) throw SheetError("O arquivo \"" + name + "\" está protegido por senha.");
  // The newer stream wins when a file holds both; "Book" is looked up only when "Workbook" is
  // absent.
  auto stream = ole.read(u"Workbook", options.maxPartBytes);
  if (!stream) stream = ole.read(u"Book", options.maxPartBytes);
  if (!stream)
    throw SheetError("O arquivo \"" + name + "\" não é uma pasta de trabalho do Excel (arquivo OLE sem pasta de trabalho).");
  // The version is tested while the stream is still here, since the return below moves it into the
  // reader.
  if (BiffReader::version(*stream) == 0)
    throw SheetError("O arquivo \"" + name + "\" está danificado: a pasta de trabalho não começa com um registro BOF.");
  return std::make_unique<BiffReader>(std::move(*stream), name, options);
}

// The size test must come first: memcmp would otherwise read beyond a short string.
bool startsWith(const std::string& bytes, const unsigned char* magic, std::size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

}  // namespace

Workbook::Workbook(const std::filesystem::path& path, OpenOptions options) : path_(path) {
  const std::string name = path.string();
  const std::string head = leadingBytes(path, name);
  // An archive without entries also takes this branch, so its error comes from the .xlsx side and
  // not from the last branch below.
  if (startsWith(head, kZipMagic, 4) || startsWith(head, kEmptyZipMagic, 4)) {
    format_ = Format::Xlsx;
    source_ = std::make_unique<XlsxReader>(
        std::make_unique<ZipArchive>(path, name, options.maxPartBytes, options.maxTotalBytes), name, options);
  } else if (startsWith(head, kOleMagic, 8)) {
    format_ = Format::Xls;
    // Two limits apply in turn: maxTotalBytes to the whole file as it is loaded, then maxPartBytes
    // to the workbook stream inside it.
    source_ = openOle(wholeFile(path, name, options.maxTotalBytes), name, options);
  } else {
    throw SheetError("O arquivo \"" + name + "\" não é uma pasta de trabalho do Excel (.xlsx ou .xls).");
  }
  // Slots start as null pointers, meaning "not read yet". The vector keeps this size, so an index
  // checked against sheetCount() is also valid here.
  sheets_.resize(source_->sheetNames().size());
}

Workbook::Workbook(std::filesystem::path path, Format format, std::unique_ptr<WorkbookSource> source)
    : path_(std::move(path)), format_(format), source_(std::move(source)) {
  sheets_.resize(source_->sheetNames().size());
}

// Both signature tests look at bytes before any branch moves it away. The name serves as the path
// of the resulting workbook.
Workbook Workbook::fromBytes(std::string bytes, const std::string& name, OpenOptions options) {
  if (startsWith(bytes, kZipMagic, 4) || startsWith(bytes, kEmptyZipMagic, 4))
    return Workbook(name, Format::Xlsx,
                    std::make_unique<XlsxReader>(
                        std::make_unique<ZipArchive>(std::move(bytes), name, options.maxPartBytes, options.maxTotalBytes),
                        name, options));
  if (startsWith(bytes, kOleMagic, 8)) {
    // From a path, wholeFile enforces this limit while reading; here the bytes are already in
    // memory, so their size is compared directly.
    if (bytes.size() > options.maxTotalBytes)
      throw SheetError("O arquivo \"" + name + "\" é grande demais para ser lido.");
    return Workbook(name, Format::Xls, openOle(bytes, name, options));
  }
  throw SheetError("O arquivo \"" + name + "\" não é uma pasta de trabalho do Excel (.xlsx ou .xls).");
}

// Defaulted here and not in the header, where WorkbookSource is only forward-declared: destroying
// the unique_ptr to it needs the complete type.
Workbook::~Workbook() = default;
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;

int Workbook::sheetCount() const { return static_cast<int>(source_->sheetNames().size()); }

namespace {
[[noreturn]] void noSuchSheet(int number, int count, const std::string& name) {
  throw SheetError("A planilha número " + std::to_string(number) + " não existe em \"" + name + "\" (" +
                   (count == 1 ? std::string("há 1 planilha") : "há " + std::to_string(count) + " planilhas") + ").");
}
}  // namespace

const std::string& Workbook::sheetName(int number) const {
  if (number < 1 || number > sheetCount()) noSuchSheet(number, sheetCount(), path_.string());
  return source_->sheetNames()[static_cast<std::size_t>(number - 1)];
}

// Numbers are 1-based, slots and the source's indexes 0-based: sheet 1 is slot 0. If readSheet
// throws, the slot stays null, so the next call tries again and other sheets are unaffected. The
// returned reference points to a heap object owned by the slot, so filling other slots does not
// move it. The slot is written from a const method, hence the mutable sheets_.
const Worksheet& Workbook::sheet(int number) const {
  if (number < 1 || number > sheetCount()) noSuchSheet(number, sheetCount(), path_.string());
  auto& slot = sheets_[static_cast<std::size_t>(number - 1)];
  if (!slot) slot = std::make_unique<Worksheet>(sheetName(number), source_->readSheet(number - 1));
  return *slot;
}

}  // namespace sheet

/*
 * Reads the cells of a binary Excel workbook (BIFF5 or BIFF8) from a stream already held in
 * memory. The constructor walks the global part and collects the code page, formats, sheet names
 * and offsets, and shared texts; readSheet then jumps to one sheet's offset and turns its records
 * into cells by means of those tables. Records cuts the stream into typed views without copying,
 * and Segments joins a record with its CONTINUE records for texts that span them. Structural
 * damage ends in a SheetError carrying the display name.
 */
#include "sheet/BiffReader.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Utf16.h"
#include "sheet/NumberFormat.h"
#include "sheet/SheetError.h"

namespace sheet {

namespace {

constexpr std::uint16_t kCodePage = 0x0042, kBof = 0x0809, kEof = 0x000A, kContinue = 0x003C, kFilePass = 0x002F,
                        kBoundSheet = 0x0085, kSst = 0x00FC, kNumber = 0x0203, kRk = 0x027E, kMulRk = 0x00BD,
                        kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kBoolErr = 0x0205,
                        kFormula = 0x0006, kString = 0x0207, kFormat = 0x041E, kXf = 0x00E0;

// Little-endian, with no bounds check: the caller has to know that at + 2 bytes exist. The casts
// to unsigned char keep bytes from 0x80 up from being sign-extended into the result.
std::uint32_t u16At(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}
std::uint32_t u32At(std::string_view b, std::size_t at) { return u16At(b, at) | u16At(b, at + 2) << 16; }
double doubleAt(std::string_view b, std::size_t at) {
  std::uint64_t bits = u32At(b, at) | std::uint64_t{u32At(b, at + 4)} << 32;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// Unpacks Excel's 4-byte number. Bit 1 says that the upper 30 bits are a signed integer, otherwise
// they are the top bits of a double whose remaining bits are zero; bit 0 says to divide by 100.
// For example 49383 is 12345 * 4 + 3, so both bits are set and the result is 12345 / 100 = 123.45.
double rkNumber(std::uint32_t rk) {
  double v;
  if (rk & 2) {
    v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
  } else {
    std::uint64_t bits = std::uint64_t{rk & 0xFFFFFFFCu} << 32;
    std::memcpy(&v, &bits, sizeof v);
  }
  return (rk & 1) ? v / 100 : v;
}

std::string errorCode(unsigned code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    case 0x2B: return "#GETTING_DATA";
    default: return "#ERRO";
  }
}

// The data is a view into the stream, so a record is valid only while the stream's text stays in
// place.
struct Record {
  std::uint16_t type = 0;
  std::string_view data;
};

// Walks the records of a stream; a record whose length runs past the end
// stops the walk as damage.
class Records {
 public:
  explicit Records(std::string_view stream, std::size_t at = 0) : stream_(stream), pos_(at) {}
  // False at the end of the stream; throws via `damaged` for a cut record.
  template <typename Fail>
  bool next(Record& r, Fail&& damaged) {
    // The `damaged` callback must throw: the code after each check relies on the bytes being
    // there. Both lengths are compared by subtraction from what is left, which cannot overflow.
    if (pos_ >= stream_.size()) return false;
    if (stream_.size() - pos_ < 4) damaged("registro incompleto no fim do fluxo");
    r.type = static_cast<std::uint16_t>(u16At(stream_, pos_));
    const std::size_t length = u16At(stream_, pos_ + 2);
    if (stream_.size() - pos_ - 4 < length) damaged("registro passa do fim do fluxo");
    r.data = stream_.substr(pos_ + 4, length);
    pos_ += 4 + length;
    return true;
  }
  // The type of the next record, or -1 at the end.
  int peekType() const { return stream_.size() - pos_ >= 4 ? static_cast<int>(u16At(stream_, pos_)) : -1; }

 private:
  std::string_view stream_;
  std::size_t pos_;
};

// The data of a record and its CONTINUE records, read as one sequence. A
// string's characters may break at a record boundary; the continuing
// record then starts with a new flags byte saying whether the rest is
// 8-bit or 16-bit.
class Segments {
 public:
  explicit Segments(std::vector<std::string_view> parts) : parts_(std::move(parts)) {}

  bool atEnd() {
    skipEmpty();
    return index_ >= parts_.size();
  }
  // Appends to `out` and crosses from part to part as if they were one run of bytes; no flags byte
  // is expected at a boundary here, unlike in string(). When it returns false, `out` may already
  // hold some of the bytes.
  bool take(std::size_t n, std::string& out) {
    while (n > 0) {
      skipEmpty();
      if (index_ >= parts_.size()) return false;
      std::size_t k = std::min(n, parts_[index_].size() - offset_);
      out.append(parts_[index_].substr(offset_, k));
      offset_ += k;
      n -= k;
    }
    return true;
  }
  bool skip(std::uint64_t n) {
    while (n > 0) {
      skipEmpty();
      if (index_ >= parts_.size()) return false;
      std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, parts_[index_].size() - offset_));
      offset_ += k;
      n -= k;
    }
    return true;
  }
  bool u8(std::uint32_t& v) {
    std::string b;
    if (!take(1, b)) return false;
    v = static_cast<unsigned char>(b[0]);
    return true;
  }
  bool u16(std::uint32_t& v) {
    std::string b;
    if (!take(2, b)) return false;
    v = u16At(b, 0);
    return true;
  }
  bool u32(std::uint32_t& v) {
    std::string b;
    if (!take(4, b)) return false;
    v = u32At(b, 0);
    return true;
  }
  // An XLUnicodeString (16-bit count) or, with `shortCount`, a
  // ShortXLUnicodeString, as UTF-8. False when the data ends first.
  bool string(std::string& out, bool shortCount = false) {
    std::uint32_t count = 0, flags = 0, runs = 0, extra = 0;
    if (!(shortCount ? u8(count) : u16(count)) || !u8(flags)) return false;
    if ((flags & 0x08) && !u16(runs)) return false;
    if ((flags & 0x04) && !u32(extra)) return false;
    bool wide = flags & 0x01;
    platform::Utf16Decoder text(out);
    // Characters break at record ends; each continuing record starts with
    // a flags byte whose bit 0 says whether the rest is 16-bit. A half
    // character left at a record's end is skipped.
    for (;;) {
      const std::size_t unit = wide ? 2 : 1;
      const std::size_t left = index_ < parts_.size() ? parts_[index_].size() - offset_ : 0;
      // Takes as many whole characters as this part still holds. With 10 wide characters wanted
      // and 12 bytes left, 6 are read here and 4 remain for the next part, after its flags byte.
      const std::size_t n = std::min<std::size_t>(count, left / unit);
      if (n > 0) {
        std::string_view chars = parts_[index_].substr(offset_, n * unit);
        for (std::size_t i = 0; i < n; ++i)
          text.put(wide ? static_cast<char16_t>(u16At(chars, 2 * i)) : static_cast<char16_t>(static_cast<unsigned char>(chars[i])));
        offset_ += n * unit;
        count -= static_cast<std::uint32_t>(n);
      }
      // Leaving before moving to the next part matters: a text that ends exactly at a record's end
      // has no flags byte to consume there.
      if (count == 0) break;
      if (index_ < parts_.size()) ++index_;
      offset_ = 0;
      if (index_ >= parts_.size() || parts_[index_].empty()) return false;
      wide = static_cast<unsigned char>(parts_[index_][0]) & 0x01;
      offset_ = 1;
    }
    text.finish();
    // The formatting runs, 4 bytes each, and the extra block follow the characters. They are
    // passed over so that the next string of a shared table starts at the right byte.
    return skip(std::uint64_t{runs} * 4) && skip(extra);
  }

 private:
  // Afterwards either the parts are used up or at least one byte is available, so each turn of the
  // loops in take and skip makes progress.
  void skipEmpty() {
    while (index_ < parts_.size() && offset_ >= parts_[index_].size()) ++index_, offset_ = 0;
  }
  std::vector<std::string_view> parts_;
  std::size_t index_ = 0, offset_ = 0;
};

}  // namespace

// Returns 8 or 5 for the two layouts this reader knows and 0 for anything else, including a stream
// too short to tell. The version word sits at byte 4, after the record's type and length.
int BiffReader::version(const std::string& stream) {
  if (stream.size() < 8 || u16At(stream, 0) != kBof || u16At(stream, 2) < 4) return 0;
  const std::uint32_t vers = u16At(stream, 4);
  return vers == 0x0600 ? 8 : vers == 0x0500 ? 5 : 0;
}

std::string BiffReader::text8(std::string_view bytes) const {
  // Excel 5/95 strings are in the workbook's code page; Windows-1252 when it
  // names none.
  return platform::codePageToUtf8(codePage_, bytes);
}

// Reads a 16-bit byte count and then that many bytes, converted to UTF-8. `out` is left alone when
// the data is too short.
bool BiffReader::string8(std::string_view data, std::size_t at, std::string& out) const {
  if (data.size() < at + 2) return false;
  const std::size_t count = u16At(data, at);
  if (data.size() - at - 2 < count) return false;
  out = text8(data.substr(at + 2, count));
  return true;
}

// Never returns, and the callers count on it: they go on reading right after the check that calls
// it.
void BiffReader::damaged(const std::string& why) const {
  throw SheetError("O arquivo \"" + displayName_ + "\" está danificado: " + why + ".");
}

// The version is computed from the member, as the parameter has already been moved from.
BiffReader::BiffReader(std::string stream, std::string displayName, const OpenOptions& options)
    : stream_(std::move(stream)), displayName_(std::move(displayName)), options_(options), version_(version(stream_)) {
  if (version_ == 0) damaged("a pasta de trabalho não começa com um registro BOF");
  auto fail = [this](const std::string& why) { damaged(why); };
  const std::string_view all = stream_;
  Records records(all);
  Record r;
  // The word at byte 2 of a BOF tells which part begins: 0x0005 is accepted here for the
  // workbook's globals, 0x0010 in readSheet for a worksheet.
  if (!records.next(r, fail) || r.type != kBof || r.data.size() < 4 || u16At(r.data, 2) != 0x0005)
    damaged("a pasta de trabalho não começa com um registro BOF");
  while (records.next(r, fail)) {
    if (r.type == kEof) break;
    if (r.type == kFilePass) throw SheetError("O arquivo \"" + displayName_ + "\" está protegido por senha.");
    if (r.type == kCodePage && r.data.size() >= 2) {
      codePage_ = u16At(r.data, 0);
    } else if (r.type == kFormat && r.data.size() >= 3) {
      std::string code;
      bool ok;
      if (version_ == 8) {
        Segments s({r.data.substr(2)});
        ok = s.string(code);
      } else {
        const std::size_t count = static_cast<unsigned char>(r.data[2]);
        ok = r.data.size() >= 3 + count;
        if (ok) code = std::string(r.data.substr(3, count));  // format codes are ASCII
      }
      // A format that cannot be read is left out rather than refused; shownByXf then treats its
      // number as a built-in one.
      if (ok) formats_.emplace_back(u16At(r.data, 0), formatCodeShows(code));
    } else if (r.type == kXf && r.data.size() >= 4) {
      // Cells name an XF by its position in the file, so the order of arrival has to be kept.
      xfFormats_.push_back(u16At(r.data, 2));
    } else if (r.type == kBoundSheet) {
      Segments s({r.data});
      std::uint32_t position = 0, state = 0, kind = 0, count = 0;
      std::string name;
      bool ok = s.u32(position) && s.u8(state) && s.u8(kind);
      if (version_ == 8) {
        ok = ok && s.string(name, true);
      } else {
        ok = ok && s.u8(count) && s.take(count, name);  // in the code page, converted below
      }
      if (!ok) damaged("registro de planilha incompleto");
      // Skipping before both push_backs keeps names_ and offsets_ in step, since readSheet uses
      // one index for the two.
      if (kind != 0) continue;  // charts, macro sheets, modules
      names_.push_back(std::move(name));
      offsets_.push_back(position);
    } else if (r.type == kSst) {
      // The CONTINUE records are gathered before any text is read because a string may begin in
      // one record and end in another.
      std::vector<std::string_view> parts{r.data};
      while (records.peekType() == kContinue && records.next(r, fail)) parts.push_back(r.data);
      Segments s(std::move(parts));
      std::uint32_t total = 0, unique = 0;
      if (!s.u32(total) || !s.u32(unique)) damaged("tabela de textos incompleta");
      // No memory is reserved from the stated count; one larger than the table ends in the damage
      // error as soon as the data runs out.
      for (std::uint32_t i = 0; i < unique; ++i) {
        std::string text;
        if (!s.string(text)) damaged("tabela de textos incompleta");
        sharedStrings_.push_back(std::move(text));
      }
    }
  }
  // BIFF5 names are converted after the walk, so the code page record counts even when it comes
  // after the sheets.
  if (version_ == 5)
    for (auto& name : names_) name = text8(name);
}

// Goes from a cell's XF index to its format number, then to how that format shows a value. Formats
// defined in the file win over the built-in ones, and an index outside the list reads as plain.
CellValue::Shown BiffReader::shownByXf(std::uint32_t xf) const {
  if (xf >= xfFormats_.size()) return CellValue::Shown::Plain;
  const std::uint32_t format = xfFormats_[xf];
  for (const auto& [id, shown] : formats_)
    if (id == format) return shown;
  return builtInFormatShows(static_cast<int>(format));
}

// Returns the cells in the order of their records. An index outside the sheet list throws
// std::out_of_range from at(), before names_ is indexed unchecked.
std::vector<Worksheet::Cell> BiffReader::readSheet(int index) {
  auto fail = [this](const std::string& why) { damaged(why); };
  const std::string_view all = stream_;
  const std::uint32_t at = offsets_.at(static_cast<std::size_t>(index));
  if (at >= all.size()) damaged("a planilha " + names_[static_cast<std::size_t>(index)] + " está fora do arquivo");
  Records records(all, at);
  Record r;
  if (!records.next(r, fail) || r.type != kBof || r.data.size() < 4 || u16At(r.data, 2) != 0x0010)
    damaged("a planilha " + names_[static_cast<std::size_t>(index)] + " não começa com um registro BOF");

  std::vector<Worksheet::Cell> cells;
  auto add = [&](std::uint32_t row, std::uint32_t column, CellValue value) {
    // Checked before adding, so exactly maxCells cells are accepted and the next one throws.
    if (cells.size() >= options_.maxCells)
      throw SheetError("O arquivo \"" + displayName_ + "\" é grande demais para ser lido: a planilha " +
                       names_[static_cast<std::size_t>(index)] + " passa de " + std::to_string(options_.maxCells) +
                       " células.");
    // The file counts rows and columns from 0, the worksheet from 1.
    cells.push_back({static_cast<int>(row) + 1, static_cast<int>(column) + 1, std::move(value)});
  };
  // Looks at the current record, so it has to be called before the record's fields are read and
  // before CONTINUE records replace it.
  auto tooShort = [&](std::size_t n) {
    if (r.data.size() < n) damaged("registro de célula incompleto");
  };
  // Excel writes no infinity or NaN into a number (it has error values for
  // them); such bits mean a damaged record, refused as the .xlsx reader
  // refuses a number it cannot read, so no NaN reaches a price.
  auto number = [&](double v, std::uint32_t xf) {
    if (!std::isfinite(v)) damaged("número inválido");
    return CellValue::fromNumber(v, shownByXf(xf));
  };
  // A BIFF5 text goes on in CONTINUE records as plain bytes (BIFF8 texts
  // say again in each one whether they are 8- or 16-bit, see Segments).
  auto withContinues = [&](std::string_view first) {
    std::string joined(first);
    while (records.peekType() == kContinue && records.next(r, fail)) joined.append(r.data);
    return joined;
  };
  // A formula with a text result: the text comes in the STRING record
  // that follows.
  bool pendingString = false;
  std::uint32_t pendingRow = 0, pendingColumn = 0;
  // Starts at 1 because the sheet's own BOF has been read above.
  int depth = 1;  // embedded charts bring their own BOF .. EOF
  while (depth > 0 && records.next(r, fail)) {
    if (r.type == kBof) {
      ++depth;
      continue;
    }
    if (r.type == kEof) {
      --depth;
      continue;
    }
    if (depth != 1) continue;
    switch (r.type) {
      case kNumber:
        tooShort(14);
        add(u16At(r.data, 0), u16At(r.data, 2), number(doubleAt(r.data, 6), u16At(r.data, 4)));
        break;
      case kRk:
        tooShort(10);
        add(u16At(r.data, 0), u16At(r.data, 2), number(rkNumber(u32At(r.data, 6)), u16At(r.data, 4)));
        break;
      case kMulRk: {
        tooShort(6);
        const std::uint32_t row = u16At(r.data, 0), first = u16At(r.data, 2);
        // The record holds a row and a first column (4 bytes), then 6 bytes per cell (XF and
        // packed number), then a last column (2 bytes). A record of 24 bytes has (24 - 6) / 6 = 3
        // cells, at bytes 4, 10 and 16.
        const std::size_t count = (r.data.size() - 6) / 6;
        for (std::size_t i = 0; i < count; ++i)
          add(row, first + static_cast<std::uint32_t>(i),
              number(rkNumber(u32At(r.data, 4 + 6 * i + 2)), u16At(r.data, 4 + 6 * i)));
        break;
      }
      case kLabelSst: {
        tooShort(10);
        const std::uint32_t i = u32At(r.data, 6);
        if (i >= sharedStrings_.size()) damaged("índice de texto inválido");
        add(u16At(r.data, 0), u16At(r.data, 2), CellValue::fromText(sharedStrings_[i]));
        break;
      }
      case kLabel:
      case kRString: {
        tooShort(6);
        // Row and column are copied first, since gathering the CONTINUE records overwrites `r`.
        const std::uint32_t row = u16At(r.data, 0), column = u16At(r.data, 2);
        std::string text;
        if (version_ == 5) {
          if (!string8(withContinues(r.data), 6, text)) damaged("texto de célula incompleto");
        } else {
          // The 6 bytes of row, column and XF are cut off so that the parts begin at the string's
          // count.
          std::vector<std::string_view> parts{r.data.substr(6)};
          while (records.peekType() == kContinue && records.next(r, fail)) parts.push_back(r.data);
          Segments s(std::move(parts));
          if (!s.string(text)) damaged("texto de célula incompleto");
        }
        add(row, column, CellValue::fromText(std::move(text)));
        break;
      }
      case kBoolErr: {
        tooShort(8);
        const unsigned value = static_cast<unsigned char>(r.data[6]);
        add(u16At(r.data, 0), u16At(r.data, 2),
            r.data[7] ? CellValue::fromError(errorCode(value)) : CellValue::fromBoolean(value != 0));
        break;
      }
      case kFormula: {
        tooShort(20);
        const std::uint32_t row = u16At(r.data, 0), column = u16At(r.data, 2);
        pendingString = false;
        // Bytes 6 to 13 hold the result. 0xFFFF in the last two would make a double a NaN, so it
        // marks a result that is not a number, and byte 6 then gives its kind.
        if (u16At(r.data, 12) != 0xFFFF) {
          add(row, column, number(doubleAt(r.data, 6), u16At(r.data, 4)));
        } else {
          switch (static_cast<unsigned char>(r.data[6])) {
            case 0:
              // No cell is added yet. The position waits for the STRING record, and the next
              // formula clears it if none came.
              pendingString = true;
              pendingRow = row;
              pendingColumn = column;
              break;
            case 1: add(row, column, CellValue::fromBoolean(r.data[8] != 0)); break;
            case 2: add(row, column, CellValue::fromError(errorCode(static_cast<unsigned char>(r.data[8])))); break;
            default: break;  // an empty text: nothing
          }
        }
        break;
      }
      case kString: {
        std::string text;
        if (version_ == 5) {
          if (!string8(withContinues(r.data), 0, text)) damaged("texto de fórmula incompleto");
        } else {
          std::vector<std::string_view> parts{r.data};
          while (records.peekType() == kContinue && records.next(r, fail)) parts.push_back(r.data);
          Segments s(std::move(parts));
          if (!s.string(text)) damaged("texto de fórmula incompleto");
        }
        // A STRING record with no formula waiting is still read through, along with its CONTINUE
        // records, but gives no cell.
        if (pendingString) add(pendingRow, pendingColumn, CellValue::fromText(std::move(text)));
        pendingString = false;
        break;
      }
      default: break;
    }
  }
  return cells;
}

}  // namespace sheet

/*
 * Builds old Excel workbooks in memory as byte strings and wraps them in a compound file. Small
 * helpers append little-endian fields, record() adds the header, and the sheet, string table and
 * globals builders join such records into one stream. The sheets are built before the globals,
 * because their cells fill the shared string table that the globals hold. The globals in turn need
 * the sheets' positions, so these are written as zero first and patched by withSheets() once the
 * length before each sheet is known. compoundFile() then lays the finished stream out in sectors,
 * and writeBytes() puts the result on disk.
 */
#include "support/XlsWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>

namespace sheettest {

namespace {

// Low byte first, whatever the byte order of the machine. Bits above the lowest 16 are dropped, so
// a caller may pass a wider value.
void put16(std::string& b, std::uint32_t v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
// Copies the bit pattern through memcpy, which is defined behaviour where a pointer cast would not
// be, then writes the low half first.
void putDouble(std::string& b, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, 8);
  put32(b, static_cast<std::uint32_t>(bits));
  put32(b, static_cast<std::uint32_t>(bits >> 32));
}
// Overwrites four bytes that are already in the string. The length stays the same, so positions
// taken earlier remain valid.
void set32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Expects well-formed UTF-8: the lead byte alone decides how many bytes are taken, and nothing is
// validated. For the bytes E2 82 AC, extra is 2 and the lead byte gives 0x02; adding six bits
// twice gives 0x82, then 0x20AC.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Characters and flags of an XLUnicodeString: Latin-1 bytes when every
// character fits (flag 0), else UTF-16LE (flag 1).
struct BiffText {
  // Counted in stored units, not in characters: a character above U+FFFF counts as two.
  std::size_t count = 0;
  std::uint8_t flags = 0;
  std::string bytes;
};

// One character of 0x100 or more makes the whole text 16-bit, because a single flags byte covers
// all of it. An empty text counts as narrow.
BiffText biffText(const std::string& utf8) {
  std::u32string cps = decodeUtf8(utf8);
  BiffText t;
  bool narrow = std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c < 0x100; });
  t.flags = narrow ? 0 : 1;
  for (char32_t c : cps) {
    if (narrow) {
      t.bytes += static_cast<char>(c);
      ++t.count;
    } else if (c >= 0x10000) {
      // Split into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits give 0xD83D and whose
      // lower ten bits give 0xDE00.
      char32_t v = c - 0x10000;
      put16(t.bytes, 0xD800 + (v >> 10));
      put16(t.bytes, 0xDC00 + (v & 0x3FF));
      t.count += 2;
    } else {
      put16(t.bytes, c);
      ++t.count;
    }
  }
  return t;
}

// XLUnicodeString: 16-bit count, flags, characters.
std::string longString(const std::string& utf8) {
  BiffText t = biffText(utf8);
  std::string b;
  put16(b, static_cast<std::uint32_t>(t.count));
  b += static_cast<char>(t.flags);
  return b + t.bytes;
}

// ShortXLUnicodeString: 8-bit count, flags, characters.
std::string shortString(const std::string& utf8) {
  // The count takes one byte here, so the text must stay within 255 units; sheet and font names go
  // through this form.
  BiffText t = biffText(utf8);
  std::string b;
  b += static_cast<char>(t.count);
  b += static_cast<char>(t.flags);
  return b + t.bytes;
}

// The size field counts the body without the four header bytes. Code that later patches a field
// inside a record has to add those four bytes itself. Longer data must be split by the caller, as
// sharedStringRecords() does.
std::string record(std::uint16_t type, const std::string& body) {
  if (body.size() > 8224) throw std::runtime_error("BIFF record too long");
  std::string b;
  put16(b, type);
  put16(b, static_cast<std::uint32_t>(body.size()));
  return b + body;
}

// Starts a substream: kind 0x0005 opens the workbook globals and 0x0010 a worksheet. Each
// substream is closed by an empty 0x000A record.
std::string bof(std::uint16_t kind) {
  std::string b;
  put16(b, 0x0600);
  put16(b, kind);
  put16(b, 0x0DBB);
  put16(b, 0x07CC);
  put32(b, 0);
  put32(b, 0x00000006);
  return record(0x0809, b);
}

// Cell formats: XF 0-14 style records, 15 the default cell format
// (General), 16 a date (built-in format 14, m/d/yy), 17 a date and time
// (built-in format 22, m/d/yy h:mm).
// 18 a percentage (built-in format 10, 0.00%).
constexpr std::uint16_t kXfGeneral = 15, kXfDate = 16, kXfDateTime = 17, kXfPercent = 18;

// The body is 20 bytes. A cell refers to an XF by its position among these records, so the order
// of the calls matters, not any number stored here.
std::string xf(std::uint16_t format, bool style) {
  std::string b;
  put16(b, 0);                        // font
  put16(b, format);                   // number format
  put16(b, style ? 0xFFF5 : 0x0001);  // style XF with no parent, or a locked cell XF of parent 0
  b += static_cast<char>(0x20);       // alignment: bottom
  b.append(13, '\0');
  return record(0x00E0, b);
}

std::string font() {
  std::string b;
  put16(b, 200);  // height in twips
  put16(b, 0);    // attributes
  put16(b, 0x7FFF);
  put16(b, 400);  // weight
  put16(b, 0);    // escapement
  b += '\0';      // underline
  b += '\0';      // family
  b += '\0';      // charset
  b += '\0';
  return record(0x0031, b + shortString("Arial"));
}

// The six bytes that begin each cell record. Rows and columns count from 1 in XlsCell and from 0
// in the file, so row 1, column 1 is written as 0, 0.
std::string cellHead(const XlsCell& c, std::uint16_t xfIndex) {
  std::string b;
  put16(b, static_cast<std::uint32_t>(c.row - 1));
  put16(b, static_cast<std::uint32_t>(c.column - 1));
  put16(b, xfIndex);
  return b;
}

// RK: the number as 30 bits with a "divided by 100" flag (bit 0) and an
// "integer" flag (bit 1). Exact for whole numbers of 30 bits and for the
// numbers that a whole number of 30 bits divided by 100 gives back, as a
// reader divides it.
std::uint32_t rkValue(double v) {
  constexpr double kLimit = 1 << 29;
  // The range is that of a signed 30-bit number, -2^29 to 2^29 - 1. The value is made unsigned
  // before the shift so that negative numbers keep their two's complement bits. 5 becomes 5 * 4 +
  // 2 = 22.
  if (v >= -kLimit && v < kLimit && v == std::trunc(v))
    return (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2;
  // Rounding is needed because the product can miss the whole number: 0.29 * 100 gives slightly
  // less than 29. The test below then divides back, and 29 / 100 == 0.29 holds, so 29 * 4 + 3 =
  // 119 is written.
  const double hundred = std::nearbyint(v * 100);
  if (hundred >= -kLimit && hundred < kLimit && hundred / 100 == v)
    return (static_cast<std::uint32_t>(static_cast<std::int32_t>(hundred)) << 2) | 3;
  // Also reached by NaN and infinities, as the range tests are false for them. Throwing keeps a
  // test from silently comparing against a rounded number.
  throw std::runtime_error("number not representable as RK in these tests");
}

// The three string table arguments are shared by all sheets of a workbook and grow from call to
// call. They are complete only after the last sheet has been built.
std::string sheetStream(const XlsSheet& s, std::map<std::string, std::uint32_t>& sst, std::vector<std::string>& sstOrder,
                        std::uint32_t& sstTotal) {
  // The highest 1-based number equals the last 0-based index plus one, which is what the
  // DIMENSIONS record stores as its end. A sheet without cells gives 0 and 0.
  int rows = 0, columns = 0;
  for (const auto& c : s.cells) rows = std::max(rows, c.row), columns = std::max(columns, c.column);
  std::string b = bof(0x0010);
  std::string dims;
  put32(dims, 0);
  put32(dims, static_cast<std::uint32_t>(s.dimensionRows >= 0 ? s.dimensionRows : rows));
  put16(dims, 0);
  put16(dims, static_cast<std::uint32_t>(s.dimensionColumns >= 0 ? s.dimensionColumns : columns));
  put16(dims, 0);
  b += record(0x0200, dims);
  // Records follow the order of the cells in the vector; nothing is sorted by row or column here.
  for (const auto& c : s.cells) {
    using K = XlsCell::Kind;
    switch (c.kind) {
      case K::Number:
      case K::Date:
      case K::DateTime:
      case K::Percent: {
        std::string r = cellHead(c, c.kind == K::Date       ? kXfDate
                                    : c.kind == K::DateTime ? kXfDateTime
                                    : c.kind == K::Percent  ? kXfPercent
                                                            : kXfGeneral);
        putDouble(r, c.number);
        b += record(0x0203, r);
        break;
      }
      case K::Rk: {
        std::string r = cellHead(c, kXfGeneral);
        put32(r, rkValue(c.number));
        b += record(0x027E, r);
        break;
      }
      case K::SharedText: {
        // A text seen before keeps its first index; a new one gets the next position in sstOrder.
        // The texts a, b, a get 0, 1, 0, with a total of 3 and two unique strings. sstOrder is
        // needed because the map is sorted by text, not by index.
        auto [it, added] = sst.emplace(c.text, static_cast<std::uint32_t>(sstOrder.size()));
        if (added) sstOrder.push_back(c.text);
        ++sstTotal;
        std::string r = cellHead(c, kXfGeneral);
        put32(r, it->second);
        b += record(0x00FD, r);
        break;
      }
      case K::Label: b += record(0x0204, cellHead(c, kXfGeneral) + longString(c.text)); break;
      case K::Boolean:
      case K::Error: {
        std::string r = cellHead(c, kXfGeneral);
        // Value and type share one record: the first byte holds the boolean or the error code, and
        // the second tells a reader which of the two it is.
        r += static_cast<char>(c.kind == K::Boolean ? (c.boolean ? 1 : 0) : c.error);
        r += static_cast<char>(c.kind == K::Error ? 1 : 0);
        b += record(0x0205, r);
        break;
      }
      case K::FormulaNumber:
      case K::FormulaText: {
        std::string r = cellHead(c, kXfGeneral);
        if (c.kind == K::FormulaNumber) {
          putDouble(r, c.number);
        } else {
          // These eight bytes take the place of the cached double, so the fields after them stay
          // where they are. The closing 0xFFFF marks the result as something other than a number.
          r += '\0';  // string result, in the STRING record that follows
          r.append(5, '\0');
          put16(r, 0xFFFF);
        }
        put16(r, 0);  // flags
        put32(r, 0);  // chn
        // The formula's tokens: a constant 1 (tInt), enough for a reader
        // that only takes the cached result.
        put16(r, 3);
        // The length of 3 written before covers this token byte and its 16-bit operand.
        r += static_cast<char>(0x1E);
        put16(r, 1);
        b += record(0x0006, r);
        // Has to come directly after its FORMULA record, since it carries no row or column of its
        // own.
        if (c.kind == K::FormulaText) b += record(0x0207, longString(c.text));
        break;
      }
      case K::Blank: b += record(0x0201, cellHead(c, kXfGeneral)); break;
    }
  }
  return b + record(0x000A, "");
}

// The SST record and as many CONTINUE records as it takes. A string whose
// characters do not fit goes on in the next record, which begins with a
// flags byte; an 8-bit string continues as 16-bit characters, as readers
// must accept.
std::string sharedStringRecords(const std::vector<std::string>& strings, std::uint32_t total) {
  constexpr std::size_t kMax = 8224;
  std::string out, body;
  bool first = true;
  // Ends the current record. The first one is the SST itself, the later ones are CONTINUE records.
  auto flush = [&] {
    out += record(first ? 0x00FC : 0x003C, body);
    first = false;
    body.clear();
  };
  put32(body, total);
  put32(body, static_cast<std::uint32_t>(strings.size()));
  for (const auto& s : strings) {
    BiffText t = biffText(s);
    std::size_t unit = t.flags & 1 ? 2 : 1;
    // Keeps a string's count and flags together with at least one character, since only characters
    // may go on in the next record. With 8221 bytes used, an 8-bit string needs 4 more, which
    // makes 8225, so a new record is begun.
    if (body.size() + 3 + unit > kMax) flush();
    put16(body, static_cast<std::uint32_t>(t.count));
    body += static_cast<char>(t.flags);
    std::string chars = t.bytes;
    std::size_t pos = 0;
    for (;;) {
      // Rounded down to whole units, so a 16-bit unit is never cut in half at the end of a record.
      std::size_t take = std::min((kMax - body.size()) / unit * unit, chars.size() - pos);
      body += chars.substr(pos, take);
      pos += take;
      // Tested after the copy, so an empty string adds just its three header bytes, and a string
      // that ends exactly at the limit leaves no empty continuation behind.
      if (pos == chars.size()) break;
      flush();
      // Only the rest is widened, by a zero high byte after each Latin-1 byte, and pos starts
      // again at 0 because chars now holds that rest alone. The count already written stays right,
      // as each character is still one unit.
      if (unit == 1) {
        std::string wide;
        for (std::size_t i = pos; i < chars.size(); ++i) wide += std::string{chars[i], '\0'};
        chars = wide;
        pos = 0;
        unit = 2;
      }
      // The flags byte of the continuation. It says 16-bit in both cases, because unit is 2 by
      // now.
      body += static_cast<char>(1);
    }
  }
  // Runs even without strings, so a workbook always has an SST record, with its two counts at
  // least.
  flush();
  return out;
}

// The workbook globals followed by the sheets' streams; the BOUNDSHEET
// position at each of `offsetsAt` is set to where its sheet's BOF lands.
std::string withSheets(std::string stream, const std::vector<std::size_t>& offsetsAt,
                       const std::vector<std::string>& streams) {
  for (std::size_t i = 0; i < streams.size(); ++i) {
    // The length before the sheet is appended is the position of its BOF, counted from the start
    // of the workbook stream and not of the file.
    set32(stream, offsetsAt[i], static_cast<std::uint32_t>(stream.size()));
    stream += streams[i];
  }
  return stream;
}

}  // namespace

std::string biffWorkbook(const std::vector<XlsSheet>& sheets, bool date1904, std::size_t paddingBytes) {
  std::map<std::string, std::uint32_t> sst;
  std::vector<std::string> sstOrder;
  std::uint32_t sstTotal = 0;
  std::vector<std::string> streams;
  // Has to come before the globals are written, since the sheets' cells fill sst, sstOrder and
  // sstTotal.
  for (const auto& s : sheets) streams.push_back(sheetStream(s, sst, sstOrder, sstTotal));

  std::string globals = bof(0x0005);
  std::string v;
  put16(v, 1200);
  globals += record(0x0042, v);  // CODEPAGE: UTF-16
  v.clear();
  put16(v, date1904 ? 1 : 0);
  globals += record(0x0022, v);  // DATEMODE
  for (int i = 0; i < 5; ++i) globals += font();
  // Fifteen style formats take the indexes 0 to 14, so the four calls that follow get 15 to 18.
  // Their order must match the kXf constants, or cells would show another format.
  for (int i = 0; i < 15; ++i) globals += xf(0, true);
  globals += xf(0, false);
  globals += xf(14, false);
  globals += xf(22, false);
  globals += xf(10, false);
  while (paddingBytes > 0) {
    // Pieces of 8000 bytes stay below the record limit. A padding of 9000 gives records of 8000
    // and 1000 bytes, and the stream grows by 9008 with their headers.
    std::size_t n = std::min<std::size_t>(paddingBytes, 8000);
    globals += record(0x005C, std::string(n, ' '));  // WRITEACCESS: the user name, ignored by readers
    paddingBytes -= n;
  }
  std::vector<std::size_t> offsetsAt;
  for (const auto& s : sheets) {
    std::string r;
    // Skips the record's own header: the position is the first field of the body.
    offsetsAt.push_back(globals.size() + 4);
    put32(r, 0);  // stream position of the sheet's BOF, set below
    r += '\0';    // visible
    r += '\0';    // worksheet
    globals += record(0x0085, r + shortString(s.name));
  }
  globals += sharedStringRecords(sstOrder, sstTotal);
  globals += record(0x000A, "");

  return withSheets(globals, offsetsAt, streams);
}

// Differs from the BIFF8 form in having 8-bit text without a flags byte, shorter BOF and
// DIMENSIONS records, and no shared string table, so each label carries its own text.
std::string biff5Workbook(const std::vector<XlsSheet>& sheets) {
  auto bof5 = [](std::uint16_t kind) {
    std::string b;
    put16(b, 0x0500);
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    return record(0x0809, b);
  };
  auto latin1 = [](const std::string& utf8) {  // Windows-1252, for the characters these tests use
    std::string out;
    // One byte per character, so the size of the result is also its character count. A character
    // with no place here becomes a question mark.
    for (char32_t c : decodeUtf8(utf8)) out += static_cast<char>(c == U'€' ? 0x80 : c < 0x100 ? c : '?');
    return out;
  };
  std::vector<std::string> streams;
  for (const auto& s : sheets) {
    int rows = 0, columns = 0;
    for (const auto& c : s.cells) rows = std::max(rows, c.row), columns = std::max(columns, c.column);
    std::string b = bof5(0x0010), dims;
    put16(dims, 0);
    put16(dims, static_cast<std::uint32_t>(s.dimensionRows >= 0 ? s.dimensionRows : rows));
    put16(dims, 0);
    put16(dims, static_cast<std::uint32_t>(s.dimensionColumns >= 0 ? s.dimensionColumns : columns));
    put16(dims, 0);
    b += record(0x0200, dims);
    for (const auto& c : s.cells) {
      // Index 15 is again the default cell format, the last of the 16 written to the globals
      // below.
      std::string r = cellHead(c, kXfGeneral);
      if (c.kind == XlsCell::Kind::Number) {
        putDouble(r, c.number);
        b += record(0x0203, r);
      } else if (c.kind == XlsCell::Kind::Rk) {
        put32(r, rkValue(c.number));
        b += record(0x027E, r);
      } else if (c.kind == XlsCell::Kind::Label) {
        // Excel 95 records hold at most 2 080 bytes; a longer text goes on
        // in CONTINUE records.
        const std::string text = latin1(c.text);
        // The length of the whole text, though the first record may hold only part of it. Eight
        // bytes come before the text, so a label of 3000 characters makes 3008 bytes: 2080 in the
        // LABEL record and 928 in one CONTINUE.
        put16(r, static_cast<std::uint32_t>(text.size()));
        const std::string body = r + text;
        b += record(0x0204, body.substr(0, 2080));
        for (std::size_t at = 2080; at < body.size(); at += 2080) b += record(0x003C, body.substr(at, 2080));
      } else {
        throw std::runtime_error("cell kind not written in BIFF5");
      }
    }
    streams.push_back(b + record(0x000A, ""));
  }
  std::string globals = bof5(0x0005), v;
  put16(v, 1252);
  globals += record(0x0042, v);
  for (int i = 0; i < 16; ++i) {
    std::string x;
    put16(x, 0);
    put16(x, 0);
    put16(x, i < 15 ? 0xFFF5 : 0x0001);
    x.append(10, '\0');
    globals += record(0x00E0, x);
  }
  std::vector<std::size_t> offsetsAt;
  for (const auto& s : sheets) {
    std::string r;
    offsetsAt.push_back(globals.size() + 4);
    put32(r, 0);
    r += '\0';
    r += '\0';
    const std::string name = latin1(s.name);
    r += static_cast<char>(name.size());
    globals += record(0x0085, r + name);
  }
  globals += record(0x000A, "");
  return withSheets(globals, offsetsAt, streams);
}

// A 1000-byte stream takes 16 mini sectors, so a container of 1024 bytes in 2 sectors. With one
// sector each of mini FAT, directory and FAT that makes 5, and 3072 bytes with the header.
std::string compoundFile(const std::string& workbookStream, const std::u16string& streamName) {
  constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
  constexpr std::size_t kSector = 512, kMini = 64, kCutoff = 4096;
  const bool mini = workbookStream.size() < kCutoff;
  auto sectorsFor = [](std::size_t bytes, std::size_t size) { return (bytes + size - 1) / size; };

  // Sector layout: [data of the stream or of the mini stream] [mini FAT]
  // [directory] [FAT].
  const std::size_t miniSectors = mini ? sectorsFor(workbookStream.size(), kMini) : 0;
  const std::string container = mini ? workbookStream + std::string(miniSectors * kMini - workbookStream.size(), '\0')
                                     : workbookStream;
  const std::size_t dataSectors = sectorsFor(container.size(), kSector);
  const std::size_t miniFatSectors = mini ? sectorsFor(miniSectors * 4, kSector) : 0;
  const std::size_t directorySector = dataSectors + miniFatSectors;
  // The FAT needs an entry for its own sectors too, so its size depends on itself and is raised
  // until it fits. One sector holds 128 entries: with the directory at sector 126 one is enough,
  // at 127 there are 129 sectors and it takes two.
  std::size_t fatSectors = 1;
  while ((directorySector + 1 + fatSectors) > fatSectors * (kSector / 4)) ++fatSectors;
  const std::size_t totalSectors = directorySector + 1 + fatSectors;

  std::vector<std::uint32_t> fat(fatSectors * (kSector / 4), kFree);
  // Links neighbouring sectors: each entry names the next sector and the last one holds kEnd. A
  // count of 0 writes nothing, which is the case for the mini FAT of a large stream.
  auto chain = [&](std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      fat[first + i] = i + 1 < count ? static_cast<std::uint32_t>(first + i + 1) : kEnd;
  };
  chain(0, dataSectors);
  chain(dataSectors, miniFatSectors);
  chain(directorySector, 1);
  for (std::size_t i = 0; i < fatSectors; ++i) fat[directorySector + 1 + i] = kFatSector;

  std::string header;
  header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(16, '\0');
  put16(header, 0x003E);
  put16(header, 0x0003);
  put16(header, 0xFFFE);
  // Sector sizes as powers of two, 2^9 = 512 and 2^6 = 64; they must agree with kSector and kMini.
  put16(header, 9);
  put16(header, 6);
  header.append(6, '\0');
  put32(header, 0);
  put32(header, static_cast<std::uint32_t>(fatSectors));
  put32(header, static_cast<std::uint32_t>(directorySector));
  put32(header, 0);
  put32(header, kCutoff);
  put32(header, mini ? static_cast<std::uint32_t>(dataSectors) : kEnd);
  put32(header, static_cast<std::uint32_t>(miniFatSectors));
  put32(header, kEnd);
  put32(header, 0);
  // The header has room for 109 FAT sector numbers, enough for 109 * 128 = 13952 sectors, about 7
  // MB. These entries bring the header to exactly 512 bytes.
  for (std::size_t i = 0; i < 109; ++i)
    put32(header, i < fatSectors ? static_cast<std::uint32_t>(directorySector + 1 + i) : kFree);

  std::string miniFat;
  if (mini) {
    // Works like the FAT but counts in 64-byte mini sectors inside the container. Entries beyond
    // the last mini sector are marked free to fill the sector.
    for (std::size_t i = 0; i < miniSectors; ++i) put32(miniFat, i + 1 < miniSectors ? static_cast<std::uint32_t>(i + 1) : kEnd);
    while (miniFat.size() < miniFatSectors * kSector) put32(miniFat, kFree);
  }

  // Makes one directory entry of 128 bytes, so four of them fill the directory's single sector.
  auto entry = [&](const std::u16string& name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                   std::uint32_t size) {
    std::string e;
    for (char16_t c : name) put16(e, c);
    e.append(64 - e.size(), '\0');
    // In bytes and with the terminating zero: the 8 characters of "Workbook" give 18. A name can
    // have 31 characters at most, since the field is 64 bytes.
    put16(e, name.empty() ? 0 : static_cast<std::uint32_t>((name.size() + 1) * 2));
    e += static_cast<char>(type);
    e += static_cast<char>(1);  // black
    put32(e, kFree);            // left sibling
    put32(e, kFree);            // right sibling
    put32(e, child);
    e.append(16 + 4 + 8 + 8, '\0');
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
  };
  // Entries are referred to by position: the root's child is 1, the stream's entry. That stream
  // starts at 0 either way, as sector 0 or, when small, as mini sector 0 of the root's container.
  std::string directory;
  // The root's stream is the mini stream container.
  directory += entry(u"Root Entry", 5, 1, mini ? 0 : kEnd, mini ? static_cast<std::uint32_t>(miniSectors * kMini) : 0);
  directory += entry(streamName, 2, kFree, 0, static_cast<std::uint32_t>(workbookStream.size()));
  directory += entry(u"", 0, kFree, 0, 0);
  directory += entry(u"", 0, kFree, 0, 0);

  // The order must be the sector layout described above, because the FAT and the header refer to
  // these positions.
  std::string file = header;
  file.append(kSector - header.size(), '\0');
  file += container;
  file.append(dataSectors * kSector - container.size(), '\0');
  file += miniFat;
  file += directory;
  for (std::uint32_t v : fat) put32(file, v);
  // Catches a part whose size does not match the computed layout; the extra sector is the header.
  if (file.size() != (totalSectors + 1) * kSector) throw std::runtime_error("compound file layout");
  return file;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state as well, so this one check covers both
  // opening and writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void writeXls(const std::filesystem::path& path, const std::vector<XlsSheet>& sheets, bool date1904) {
  writeBytes(path, compoundFile(biffWorkbook(sheets, date1904)));
}

}  // namespace sheettest

/*
 * Reads the worksheets of an Office Open XML zip into lists of cells. The constructor follows the
 * package's relationships to the workbook part and notes the names of its worksheet, shared string
 * and style parts without reading them. readSheet() then parses one worksheet part, loading shared
 * strings and styles when a cell first needs them and keeping them for later sheets. XML goes
 * through PartParser, which parses inside the caller's buffer, so buffer and parser have to live
 * as long as the nodes in use. Damaged content and exceeded limits are raised as SheetError.
 */
#include "sheet/XlsxReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "platform/Utf8.h"
#include "sheet/CellAddress.h"
#include "sheet/NumberFormat.h"
#include "sheet/SheetError.h"

namespace sheet {

namespace {

using platform::appendUtf8;

// Elements may carry any namespace prefix ("x:c"); compare local names.
const char* localName(const pugi::xml_node& n) {
  const char* name = n.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& n, const char* local) {
  return n.type() == pugi::node_element && std::strcmp(localName(n), local) == 0;
}

// Gives a null node when there is none. pugixml lets calls on a null node return null or empty, so
// child(child(top, "a"), "b") needs no check between.
pugi::xml_node child(const pugi::xml_node& parent, const char* local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
    if (is(c, local)) return c;
  return {};
}

// The relationship id attribute is "r:id" with whatever prefix the
// relationships namespace got.
const char* relationshipId(const pugi::xml_node& n) {
  // The colon is required, so a plain "id" is passed over and "sheetId" does not match.
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
    const char* name = a.name();
    const char* colon = std::strrchr(name, ':');
    if (colon && std::strcmp(colon + 1, "id") == 0) return a.value();
  }
  return "";
}

// All character data of an element's direct children (a <t> element).
void appendText(const pugi::xml_node& n, std::string& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
}

// A shared or inline string: its <t>, or the <t> of each rich text run
// <r>; phonetic runs (<rPh>) are not part of the text.
std::string stringItem(const pugi::xml_node& item) {
  std::string s;
  for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
    if (is(c, "t")) {
      appendText(c, s);
    } else if (is(c, "r")) {
      for (pugi::xml_node t = c.first_child(); t; t = t.next_sibling())
        if (is(t, "t")) appendText(t, s);
    }
  }
  // Decoded after the runs are joined, so a surrogate pair split between two runs still becomes
  // one character.
  return decodeXmlEscapes(std::move(s));
}

// Relationship types are matched by their ending, because the transitional and strict forms of the
// standard differ in the address before it.
bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Folder of a part name ("xl/workbook.xml" -> "xl/").
std::string folderOf(const std::string& part) {
  auto slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// The part a relationship target names, relative to `folder` unless it
// begins with "/"; "." and ".." resolved. Empty when it climbs above the
// package root.
std::string resolveTarget(const std::string& folder, const std::string& target) {
  // From folder "xl/", "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", "../docs/a.xml"
  // gives "docs/a.xml", and "/xl/styles.xml" ignores the folder.
  std::string path = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string piece = path.substr(start, end - start);
    if (piece == "..") {
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

struct Relationship {
  std::string id, type, target;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The UTF-16 code unit of an "_xHHHH_" escape at `at`, or -1.
long escapeAt(const std::string& s, std::size_t at) {
  // The length is tested first, so the fixed positions are inside the string. "_x000D_" gives 13.
  if (at + 7 > s.size() || s[at] != '_' || s[at + 1] != 'x' || s[at + 6] != '_') return -1;
  long v = 0;
  for (std::size_t i = at + 2; i < at + 6; ++i) {
    int d = hexDigit(s[i]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long daysFromCivil(long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // March is month 0 here, so 1 March gives day 0, and 1 January, in month 10, gives (1530 + 2) /
  // 5 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // A 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}

bool parseUnsigned(std::string_view s, long& out) {
  if (s.empty()) return false;
  out = 0;
  for (char c : s) {
    // Tested before the multiplication, so the largest result is 1000000009, which fits a 32-bit
    // long. Empty text leaves out untouched; other refused text may leave it changed.
    if (c < '0' || c > '9' || out > 100000000) return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

std::string decodeXmlEscapes(std::string text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    long unit = escapeAt(text, i);
    if (unit < 0) {
      out += text[i++];
      continue;
    }
    // Scanning goes on after the whole escape, so its output is not decoded again: "_x005F_x000D_"
    // gives the literal text "_x000D_".
    i += 7;
    char32_t cp = static_cast<char32_t>(unit);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      long low = escapeAt(text, i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        i += 7;
      } else {
        // A high half without its partner becomes the replacement character; whatever follows is
        // left for the next round.
        cp = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Takes a date, a date with a time, or a time alone, and sets serial only on success.
bool isoDateToSerial(const std::string& text, bool date1904, double& serial) {
  std::string_view s = text;
  long y = 1899, mo = 12, d = 31, h = 0, mi = 0;
  double sec = 0;
  bool hasDate = s.size() >= 10 && s[4] == '-' && s[7] == '-';
  if (hasDate) {
    if (!parseUnsigned(s.substr(0, 4), y) || !parseUnsigned(s.substr(5, 2), mo) || !parseUnsigned(s.substr(8, 2), d))
      return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
    s.remove_prefix(10);
    if (!s.empty() && s[0] == 'T') s.remove_prefix(1);
    else if (!s.empty()) return false;
  }
  if (!s.empty()) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
    if (!parseUnsigned(s.substr(0, 2), h) || !parseUnsigned(s.substr(3, 2), mi)) return false;
    std::string_view rest = s.substr(6);
    while (!rest.empty() && (rest.back() == 'Z')) rest.remove_suffix(1);
    // An offset such as "-03:00" is cut off and not applied: the serial keeps the clock time as
    // written.
    if (auto plus = rest.find_first_of("+-"); plus != std::string_view::npos) rest = rest.substr(0, plus);
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), sec);
    // Hour 24 and second 60 are accepted, which admits midnight at the end of a day and leap
    // seconds.
    if (ec != std::errc() || end != rest.data() + rest.size() || h > 24 || mi > 59 || sec < 0 || sec >= 61) return false;
  } else if (!hasDate) {
    return false;
  }
  double days;
  if (!hasDate) {
    days = 0;
  } else if (date1904) {
    days = static_cast<double>(daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) -
                               daysFromCivil(1904, 1, 1));
  } else {
    // The 1900 system counts a 29 February 1900 that never was: serials from
    // 1 March 1900 on are days since 30 December 1899, earlier ones days
    // since 31 December 1899.
    long days1970 = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // 28 February 1900 gives 59 and 1 March gives 61, so 60 is left to the day that never was.
    long base = days1970 >= daysFromCivil(1900, 3, 1) ? daysFromCivil(1899, 12, 30) : daysFromCivil(1899, 12, 31);
    days = static_cast<double>(days1970 - base);
  }
  // Noon adds 43200 / 86400 = 0.5; for a time alone, days is 0 and only this part counts.
  serial = days + (static_cast<double>(h) * 3600 + static_cast<double>(mi) * 60 + sec) / 86400.0;
  return true;
}

namespace {

// Owns the document of one parsed part. The nodes parse() returns point into doc_ and into the
// caller's buffer, so both must outlive them; the display name is kept by reference as well.
class PartParser {
 public:
  PartParser(const std::string& displayName) : displayName_(displayName) {}

  // Parses `data` (changed in place) as XML. Throws SheetError naming the
  // part.
  pugi::xml_node parse(std::string& data, const std::string& part, const char* root) {
    // parse_ws_pcdata_single keeps text of spaces alone when it is an element's sole child, so a
    // string made only of spaces is not lost.
    pugi::xml_parse_result r = doc_.load_buffer_inplace(data.data(), data.size(),
                                                        pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                        pugi::encoding_auto);
    if (!r)
      damaged("XML inválido na parte " + part + " (" + r.description() + ", posição " + std::to_string(r.offset) + ")");
    pugi::xml_node top = doc_.document_element();
    // A null root accepts whatever element comes, for a caller that has its own message.
    if (root && !is(top, root)) damaged("a parte " + part + " não é do tipo esperado");
    return top;
  }

  [[noreturn]] void damaged(const std::string& why) const {
    throw SheetError("O arquivo \"" + displayName_ + "\" está danificado: " + why + ".");
  }

 private:
  const std::string& displayName_;
  pugi::xml_document doc_;
};

std::vector<Relationship> readRelationships(ZipArchive& zip, const std::string& displayName, const std::string& part) {
  std::vector<Relationship> out;
  // The relationships part is optional, so its absence gives an empty list and not an error.
  if (!zip.contains(part)) return out;
  std::string data = zip.read(part);
  PartParser parser(displayName);
  pugi::xml_node top = parser.parse(data, part, "Relationships");
  for (pugi::xml_node r = top.first_child(); r; r = r.next_sibling()) {
    if (!is(r, "Relationship")) continue;
    if (std::strcmp(r.attribute("TargetMode").value(), "External") == 0) continue;
    // Copied into strings, since the nodes and the buffer end with this function.
    out.push_back({r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value()});
  }
  return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and a part in the package root, "a.xml",
// gives "_rels/a.xml.rels".
std::string relationshipsPartOf(const std::string& part) {
  auto slash = part.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder + "_rels/" + name + ".rels";
}

}  // namespace

XlsxReader::XlsxReader(std::unique_ptr<ZipArchive> zip, std::string displayName, const OpenOptions& options)
    : zip_(std::move(zip)),
      displayName_(std::move(displayName)),
      options_(options) {
  // The package's main part is the target of its officeDocument
  // relationship; files without package relationships are read from the
  // usual place.
  std::string workbookPart;
  for (const auto& r : readRelationships(*zip_, displayName_, "_rels/.rels"))
    if (endsWith(r.type, "/officeDocument")) workbookPart = resolveTarget("", r.target);
  if (workbookPart.empty()) workbookPart = "xl/workbook.xml";
  // An OpenDocument file (LibreOffice's .ods, perhaps renamed) is a zip
  // too; its first part names its kind.
  if (!zip_->contains(workbookPart) && zip_->contains("mimetype")) {
    const std::string kind = zip_->read("mimetype");
    if (kind.rfind("application/vnd.oasis.opendocument", 0) == 0)
      throw SheetError("O arquivo \"" + displayName_ + "\" é um documento OpenDocument" +
                       (kind.find("spreadsheet") != std::string::npos ? " (planilha .ods)" : "") +
                       ", não uma pasta de trabalho do Excel: salve-o como .xlsx ou .xls.");
  }
  if (!zip_->contains(workbookPart))
    throw SheetError("O arquivo \"" + displayName_ + "\" não é uma pasta de trabalho do Excel: falta a parte " +
                     workbookPart + ".");

  std::string data = zip_->read(workbookPart);
  PartParser parser(displayName_);
  // No root is demanded here, so that a zip holding some other kind of document is reported below
  // as no Excel workbook rather than as damaged.
  pugi::xml_node top = parser.parse(data, workbookPart, nullptr);
  if (!is(top, "workbook"))
    throw SheetError("O arquivo \"" + displayName_ + "\" não é uma pasta de trabalho do Excel: a parte principal " +
                     workbookPart + " não é um livro.");

  const std::string folder = folderOf(workbookPart);
  const auto rels = readRelationships(*zip_, displayName_, relationshipsPartOf(workbookPart));
  for (const auto& r : rels)
    if (endsWith(r.type, "/sharedStrings")) sharedStringsPart_ = resolveTarget(folder, r.target);
    else if (endsWith(r.type, "/styles")) stylesPart_ = resolveTarget(folder, r.target);

  if (pugi::xml_node pr = child(top, "workbookPr")) {
    const char* v = pr.attribute("date1904").value();
    date1904_ = std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0;
  }
  for (pugi::xml_node s = child(child(top, "sheets"), "sheet"); s; s = s.next_sibling()) {
    if (!is(s, "sheet")) continue;
    const std::string id = relationshipId(s);
    const Relationship* rel = nullptr;
    for (const auto& r : rels)
      if (r.id == id) rel = &r;
    // A sheet without a relationship is refused before the type test, as the type is known only
    // from the relationship.
    if (!rel) parser.damaged("a planilha \"" + std::string(s.attribute("name").value()) + "\" não tem parte");
    if (!endsWith(rel->type, "/worksheet")) continue;  // chart, dialog and macro sheets
    std::string part = resolveTarget(folder, rel->target);
    if (part.empty()) parser.damaged("a planilha \"" + std::string(s.attribute("name").value()) + "\" não tem parte");
    // Both lists grow together, so index i of sheetNames() is the part readSheet(i) opens; skipped
    // sheets take no number.
    names_.push_back(decodeXmlEscapes(s.attribute("name").value()));
    sheetParts_.push_back(std::move(part));
  }
}

void XlsxReader::loadSharedStrings() {
  if (sharedStringsLoaded_) return;
  sharedStringsLoaded_ = true;
  if (sharedStringsPart_.empty() || !zip_->contains(sharedStringsPart_)) return;
  std::string data = zip_->read(sharedStringsPart_);
  PartParser parser(displayName_);
  pugi::xml_node top = parser.parse(data, sharedStringsPart_, "sst");
  // Even an empty item takes a place, since cells refer to strings by position.
  for (pugi::xml_node si = top.first_child(); si; si = si.next_sibling())
    if (is(si, "si")) sharedStrings_.push_back(stringItem(si));
}

void XlsxReader::loadStyles() {
  if (stylesLoaded_) return;
  stylesLoaded_ = true;
  if (stylesPart_.empty() || !zip_->contains(stylesPart_)) return;
  std::string data = zip_->read(stylesPart_);
  PartParser parser(displayName_);
  pugi::xml_node top = parser.parse(data, stylesPart_, "styleSheet");
  std::vector<std::pair<long, CellValue::Shown>> custom;
  for (pugi::xml_node f = child(child(top, "numFmts"), "numFmt"); f; f = f.next_sibling()) {
    long id;
    if (is(f, "numFmt") && parseUnsigned(f.attribute("numFmtId").value(), id))
      custom.emplace_back(id, formatCodeShows(f.attribute("formatCode").value()));
  }
  for (pugi::xml_node x = child(child(top, "cellXfs"), "xf"); x; x = x.next_sibling()) {
    if (!is(x, "xf")) continue;
    long id = 0;
    // The result is ignored: a missing numFmtId leaves 0, the General format.
    parseUnsigned(x.attribute("numFmtId").value(), id);
    CellValue::Shown shown = builtInFormatShows(static_cast<int>(id));
    // The file's own codes are looked at after the built-in table, so they win where both know the
    // number.
    for (const auto& [customId, customShown] : custom)
      if (customId == id) shown = customShown;
    // One entry per xf in file order, because a cell's s attribute is an index into this list.
    cellFormats_.push_back(shown);
  }
}

CellValue::Shown XlsxReader::shownByStyle(std::string_view index) {
  // An unstyled cell returns before loadStyles(), so a sheet without styled numbers does not read
  // that part.
  if (index.empty()) return CellValue::Shown::Plain;
  loadStyles();
  long i;
  // A bad style index costs the cell only its way of showing; the number itself is still kept.
  if (!parseUnsigned(index, i) || static_cast<std::size_t>(i) >= cellFormats_.size()) return CellValue::Shown::Plain;
  return cellFormats_[static_cast<std::size_t>(i)];
}

std::vector<Worksheet::Cell> XlsxReader::readSheet(int index) {
  const std::string& part = sheetParts_.at(static_cast<std::size_t>(index));
  std::string data = zip_->read(part);
  PartParser parser(displayName_);
  pugi::xml_node top = parser.parse(data, part, "worksheet");

  std::vector<Worksheet::Cell> cells;
  // Without sheetData this is a null node, the loop does not run and the sheet is empty.
  pugi::xml_node sheetData = child(top, "sheetData");
  int rowNumber = 0;
  // Each row leaves the document once its cells are read: the parser frees
  // its memory a page at a time, so the cells grow as the document shrinks
  // instead of a long sheet being held twice.
  for (pugi::xml_node row; (row = sheetData.first_child()); sheetData.remove_child(row)) {
    // The continue still runs remove_child, so a node that is no row also goes and the loop moves
    // on.
    if (!is(row, "row")) continue;
    if (pugi::xml_attribute r = row.attribute("r")) {
      long n;
      if (!parseUnsigned(r.value(), n) || n < 1 || n > maxRows)
        parser.damaged("número de linha \"" + std::string(r.value()) + "\" inválido em " + part);
      rowNumber = static_cast<int>(n);
    } else {
      ++rowNumber;
    }
    int column = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
      if (!is(c, "c")) continue;
      int cellRow = rowNumber;
      if (pugi::xml_attribute r = c.attribute("r")) {
        auto ref = parseAddress(r.value());
        if (!ref) parser.damaged("endereço de célula \"" + std::string(r.value()) + "\" inválido em " + part);
        // The cell's own address overrides the row's number and resets the running column: after
        // C5, a cell without an address is in column 4.
        cellRow = ref->row;
        column = ref->column;
      } else {
        ++column;
      }
      if (cellRow < 1 || cellRow > maxRows || column < 1 || column > maxColumns)
        parser.damaged("célula fora da planilha em " + part);
      // Throws, so the code after a bad() call can take its value as valid.
      auto bad = [&](const char* what) {
        parser.damaged(std::string(what) + " inválido na célula " + formatAddress({cellRow, column}) + " de " + part);
      };

      const std::string_view type = c.attribute("t").value();
      pugi::xml_node v = child(c, "v");
      std::string_view text = v ? std::string_view(v.child_value()) : std::string_view();
      // Used for numbers, indexes, dates and codes; text values keep their outer spaces.
      auto trimmed = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t')) s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
        return s;
      };
      CellValue value;
      if (type == "inlineStr") {
        if (pugi::xml_node inlineString = child(c, "is")) value = CellValue::fromText(stringItem(inlineString));
        else if (v) value = CellValue::fromText(decodeXmlEscapes(std::string(text)));
      } else if (!v) {
        // No cached value: an empty cell (formatting only, or a formula
        // never calculated).
      } else if (type == "s") {
        long i;
        if (!parseUnsigned(trimmed(text), i)) bad("índice de texto");
        // Loaded at the first cell that needs it; a workbook whose cells are all numbers skips
        // that part.
        loadSharedStrings();
        if (static_cast<std::size_t>(i) >= sharedStrings_.size()) bad("índice de texto");
        value = CellValue::fromText(sharedStrings_[static_cast<std::size_t>(i)]);
      } else if (type == "str") {
        value = CellValue::fromText(decodeXmlEscapes(std::string(text)));
      } else if (type == "b") {
        std::string_view t = trimmed(text);
        if (t == "1" || t == "true") value = CellValue::fromBoolean(true);
        else if (t == "0" || t == "false") value = CellValue::fromBoolean(false);
        else bad("valor lógico");
      } else if (type == "e") {
        value = CellValue::fromError(std::string(trimmed(text)));
      } else if (type == "d") {
        double serial;
        if (!isoDateToSerial(std::string(trimmed(text)), date1904_, serial)) bad("data");
        value = CellValue::fromNumber(serial, CellValue::Shown::Date);
      } else if (type.empty() || type == "n") {
        std::string_view t = trimmed(text);
        if (!t.empty()) {
          double d = 0;
          auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
          // The whole text must be used up, so "1,5" is refused; isfinite() is needed because
          // from_chars also reads "inf" and "nan".
          if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(d)) bad("número");
          value = CellValue::fromNumber(d, shownByStyle(c.attribute("s").value()));
        }
      } else {
        bad("tipo de célula");
      }
      // Empty cells are dropped before the limit is tested, so it counts values only, and exactly
      // maxCells of them pass.
      if (value.isEmpty()) continue;
      if (cells.size() >= options_.maxCells)
        throw SheetError("O arquivo \"" + displayName_ + "\" é grande demais para ser lido: a planilha " +
                         names_[static_cast<std::size_t>(index)] + " passa de " + std::to_string(options_.maxCells) +
                         " células.");
      cells.push_back({cellRow, column, std::move(value)});
    }
  }
  return cells;
}

}  // namespace sheet

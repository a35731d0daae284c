/*
 * Turns a short description of a workbook into the XML parts of an .xlsx package and stores them
 * in a zip archive through libzip. xlsxParts() only builds strings in memory, and writeZip() does
 * the file work for whatever parts it is given, so a test can change or drop parts between the
 * two. The parts refer to each other by name and relationship id, so a sheet's number has to be
 * the same in the content types, the workbook, its relationships and the part's own name.
 */
#include "support/XlsxWriter.h"

#include <zip.h>

#include <stdexcept>

namespace sheettest {

void writeZip(const std::filesystem::path& path, const Parts& parts, bool deflate) {
  int error = 0;
  // libzip takes the file name as UTF-8, on Windows too, where path.string() would use another
  // encoding.
  const std::u8string name = path.u8string();
  zip_t* z = zip_open(reinterpret_cast<const char*>(name.c_str()), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("cannot create zip " + path.string());
  for (const auto& [name, content] : parts) {
    // The last argument 0 leaves the memory with the caller, and libzip does not copy it. The loop
    // must therefore bind by reference: a copied pair would be gone before zip_close() reads it.
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    // With the overwrite flag a repeated name replaces the earlier entry, so the last content
    // wins.
    zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns the source only once it has been added. After a failure it is still ours
      // to free, and zip_discard() drops the archive without writing it.
      if (src) zip_source_free(src);
      zip_discard(z);
      throw std::runtime_error("cannot add " + name);
    }
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  // The buffers are read when the archive is written, on close.
  if (zip_close(z) != 0) {
    // A failed zip_close() leaves the archive open, so it has to be released here.
    zip_discard(z);
    throw std::runtime_error("cannot write zip " + path.string());
  }
}

// Fits element text and attributes in double quotes; apostrophes stay as they are. Each input
// character is looked at once, so the ampersand of a replacement is not escaped again. The bytes
// of multi-byte UTF-8 characters pass through unchanged.
std::string xmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Names and format codes are escaped here, while sheetData and the shared strings are inserted as
// XML, so their writer must escape any text in them. The shared strings part is written even when
// the list is empty.
Parts xlsxParts(const XlsxBook& book) {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  Parts parts;

  std::string types = head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                             "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                             "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                             "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
  for (std::size_t i = 0; i < book.sheets.size(); ++i)
    types += "<Override PartName=\"/xl/worksheets/sheet" + std::to_string(i + 1) +
             ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
  // The styles part is named here, in the workbook's relationships and as a part of its own. All
  // three depend on the same condition, so that no reference is left without its part.
  if (!book.cellFormats.empty())
    types += "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
  types += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/></Types>";
  parts.emplace_back("[Content_Types].xml", types);

  parts.emplace_back("_rels/.rels", head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                           "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                           "</Relationships>");

  std::string workbook = head + "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">";
  // Comes before the sheets because the schema fixes the order of the workbook's child elements.
  if (book.date1904) workbook += "<workbookPr date1904=\"1\"/>";
  workbook += "<sheets>";
  std::string rels = head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (std::size_t i = 0; i < book.sheets.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    workbook += "<sheet name=\"" + xmlEscape(book.sheets[i].name) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    // The target is relative to the xl folder of the workbook part. Sheets use rId1, rId2 and so
    // on, which the ids rIdY and rIdS further down cannot collide with.
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  workbook += "</sheets></workbook>";
  if (!book.cellFormats.empty())
    rels += "<Relationship Id=\"rIdY\" Type=\"" + rel + "/styles\" Target=\"styles.xml\"/>";
  rels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  parts.emplace_back("xl/workbook.xml", workbook);
  parts.emplace_back("xl/_rels/workbook.xml.rels", rels);

  for (std::size_t i = 0; i < book.sheets.size(); ++i)
    parts.emplace_back("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                       head + "<worksheet xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\"><sheetData>" +
                           book.sheets[i].sheetData + "</sheetData></worksheet>");

  std::string sst = head + "<sst xmlns=\"" + main + "\" count=\"" + std::to_string(book.sharedStrings.size()) +
                    "\" uniqueCount=\"" + std::to_string(book.sharedStrings.size()) + "\">";
  // Cells refer to a string by its position from 0, so the order of the list must be kept.
  for (const auto& si : book.sharedStrings) sst += "<si>" + si + "</si>";
  sst += "</sst>";
  parts.emplace_back("xl/sharedStrings.xml", sst);

  if (!book.cellFormats.empty()) {
    std::string numFmts, xfs;
    int custom = 0;
    for (const XlsxCellFormat& f : book.cellFormats) {
      int id = f.builtIn;
      if (!f.code.empty()) {
        // Ids below 164 belong to built-in formats, so the workbook's own codes start there. The
        // formats 14, "0.000" and "yyyy" get the ids 14, 164 and 165, while the cells refer to
        // them as 0, 1 and 2.
        id = 164 + custom++;
        numFmts += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + xmlEscape(f.code) + "\"/>";
      }
      xfs += "<xf numFmtId=\"" + std::to_string(id) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
             (id ? " applyNumberFormat=\"1\"" : "") + "/>";
    }
    // numFmts has to precede cellXfs in the schema's order, and it is left out when no format has
    // a code of its own.
    parts.emplace_back("xl/styles.xml",
                       head + "<styleSheet xmlns=\"" + main + "\">" +
                           (custom ? "<numFmts count=\"" + std::to_string(custom) + "\">" + numFmts + "</numFmts>" : "") +
                           "<cellXfs count=\"" + std::to_string(book.cellFormats.size()) + "\">" + xfs +
                           "</cellXfs></styleSheet>");
  }
  return parts;
}

// The temporary parts live until writeZip() returns, so their buffers are still there when the
// archive is closed.
void writeXlsx(const std::filesystem::path& path, const XlsxBook& book) { writeZip(path, xlsxParts(book)); }

}  // namespace sheettest

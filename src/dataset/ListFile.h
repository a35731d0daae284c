#pragma once
// The list file: a table saved as one binary packet, whatever the file's
// extension.
//
// Description part (little-endian throughout):
//   header, 24 bytes   96 19 E0 BD; int32 1 (version); int32 24 (header
//                      length); int16 field count; int32 row count; int32
//                      attribute word, written 3 and not interpreted on
//                      reading; int16 length of the description part
//                      (header, field descriptors and table-property count)
//   per field          name as one length byte and its bytes; int16 data
//                      width (4 integer, 8 float, 2 boolean, for text the
//                      width of its length prefix: 1 when the field's width
//                      is at most 63 characters, else 2); int16 type (1
//                      integer, 4 IEEE float, 3 boolean, 0x49 text); int16
//                      attributes 0; int16 property count; a text field has
//                      one property WIDTH: name as length byte and bytes,
//                      int16 size 2, int16 type 2, int16 maximum length in
//                      characters. Other properties are skipped on reading.
//   int16              table-property count, written 0 (read and skipped)
// For the batch list the description part is 765 bytes.
//
// Rows, this program's own layout, one after the other:
//   null mask          (field count + 7) / 8 bytes; bit (i % 8) of byte
//                      i / 8 set means field i is null; unused bits are 0
//   each non-null field, in field order:
//     integer          int32
//     float            IEEE-754 binary64
//     boolean          int16, 0 or 1
//     text             length prefix (the field's data width: 1 or 2 bytes)
//                      holding the number of bytes, then the text's UTF-8
//                      bytes; the width counts characters, so a 60-character
//                      field takes at most 240 bytes
// The file ends right after the last row; the empty list is the
// description part alone.
#include <filesystem>
#include <string>
#include <string_view>

#include "dataset/DatasetError.h"
#include "dataset/Table.h"

namespace dataset {

// A list file that cannot be read (damaged, truncated, foreign, of other
// fields) or written. what() names the file and what is wrong, in
// Portuguese, for the user.
class ListFileError : public DatasetError {
 public:
  explicit ListFileError(const std::string& message) : DatasetError(message) {}
  static constexpr const char* className = "EDBClient";
};

// The packet of the table's posted rows (an open Insert or Edit buffer is
// not included). Throws ListFileError when the fields do not fit the format
// (a name longer than 255 bytes, a description over 65535 bytes).
std::string encodeListFile(const Table& table);

// Reads a packet into a new table with the packet's own fields. Every
// length and count is checked against the size of `bytes`; nothing is read
// past its end. Throws ListFileError naming `source` for a damaged or
// foreign packet.
Table decodeListFile(std::string_view bytes, const std::string& source = "lista");

// Writes the table to `path` atomically: a temporary file in the same
// folder, flushed to disk, then renamed over `path` (an existing file is
// replaced; a new file gets mode 0644). The folder must exist. Throws
// ListFileError with the system's reason when it cannot be written; the old
// file, if any, is then untouched.
void writeListFile(const std::filesystem::path& path, const Table& table);

// Reads the file at `path`. Throws ListFileError when it cannot be opened
// or is not a valid list file.
Table readListFile(const std::filesystem::path& path);

// Reads the file at `path` into `into`, replacing all of its rows. The
// file's fields must be the table's fields (same names regardless of case,
// order, types and widths): a file of other fields is refused as "not a
// list of this kind". On any error `into` is unchanged.
void loadListFile(const std::filesystem::path& path, Table& into);

}  // namespace dataset

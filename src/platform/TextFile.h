#pragma once
// Appending to a Windows-1252 text file with CR LF line ends (the error log).
#include <string>
#include <vector>

namespace platform {

// Appends UTF-8 text, converted to Windows-1252 (unmappable characters as
// '?'), with every line end (LF, CR LF or a lone CR) written as CR LF. The
// file is created when missing. Returns false on any I/O failure (folder
// missing or read-only, disk full); the file may then hold part of the
// text. Never throws.
bool appendText(const std::string& path, const std::string& utf8Text);
// Appends each line followed by CR LF, as appendText. Never throws.
bool appendCp1252Lines(const std::string& path, const std::vector<std::string>& utf8Lines);

}  // namespace platform

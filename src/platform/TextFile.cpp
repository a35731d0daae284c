/*
 * Normalises line ends while the text is still UTF-8, then converts to Windows-1252 and appends it
 * in one call.
 */
#include "platform/TextFile.h"

#include "platform/Cp1252.h"
#include "platform/Files.h"

namespace platform {

bool appendText(const std::string& path, const std::string& utf8Text) {
  std::string text;
  text.reserve(utf8Text.size() + 16);
  for (size_t i = 0; i < utf8Text.size(); ++i) {
    const char c = utf8Text[i];
    if (c == '\r' || c == '\n') {
      text += "\r\n";
      // Skips the LF of a CR LF pair, so "a\r\nb" gets one line end, not two.
      if (c == '\r' && i + 1 < utf8Text.size() && utf8Text[i + 1] == '\n') ++i;
    } else {
      text += c;
    }
  }
  return appendToFile(path, utf8ToCp1252(text));
}

bool appendCp1252Lines(const std::string& path, const std::vector<std::string>& utf8Lines) {
  std::string text;
  for (const std::string& line : utf8Lines) text += line + "\n";
  return appendText(path, text);
}

}  // namespace platform

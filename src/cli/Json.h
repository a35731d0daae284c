#pragma once
// Writing JSON for the command line's output: one object per line.
//
//   cli::Json j;
//   j.beginObject().key("window").value("FormPrincipal").key("enabled").value(true).endObject();
//   out << j.str() << '\n';
//
// Strings are UTF-8 and written as they are, with '"', '\\' and control
// characters escaped. Commas and colons are placed by the writer.
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class Json {
 public:
  Json& beginObject();
  Json& endObject();
  Json& beginArray();
  Json& endArray();
  Json& key(std::string_view name);
  Json& value(std::string_view text);
  Json& value(const char* text) { return value(std::string_view(text)); }
  Json& value(const std::string& text) { return value(std::string_view(text)); }
  Json& value(bool b);
  Json& value(long long n);
  Json& value(int n) { return value(static_cast<long long>(n)); }
  // The shortest text that reads back as the same double (12.5, 0.1);
  // null for NaN and infinities, which JSON cannot hold.
  Json& number(double n);
  Json& null();
  Json& strings(const std::vector<std::string>& items);  // an array of strings
  const std::string& str() const { return out_; }

  // A JSON string literal of the text, quotes included.
  static std::string quote(std::string_view text);

 private:
  void separate();
  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool afterKey_ = false;
};

}  // namespace cli

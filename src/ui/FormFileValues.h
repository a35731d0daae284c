#pragma once
// The values of a form file's properties read as the types the controls
// take (names, strings, numbers, colours, alignments, modal results); a
// value of the wrong kind or out of range is a FormFileError naming the
// file and the line.
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/FormFileSyntax.h"

namespace ui::formfile {

class ValueReader {
 public:
  // `source` names the file in the errors; it outlives the reader.
  explicit ValueReader(const std::string& source) : source_(source) {}

  [[noreturn]] void fail(int line, const std::string& message) const;
  void want(const Property& p, Value::Kind kind, const char* what) const;
  // An identifier, in lower case.
  std::string ident(const Property& p) const;
  std::string string(const Property& p) const;
  // The text of a string value, refused when it is not UTF-8.
  std::string checkedText(const Value& v, const std::string& what) const;
  bool boolean(const Property& p) const;
  long long integerOf(const Value& v, const std::string& what, long long min, long long max) const;
  int integer(const Property& p) const;
  double number(const Property& p) const;
  // A colour number (red in the low byte), three numbers or a colour's name.
  Color color(const Property& p) const;
  Align alignment(const Property& p) const;
  // [akLeft, akTop, akRight, akBottom], at least one edge of each direction.
  Anchors anchors(const Property& p) const;
  std::vector<std::string> strings(const Property& p) const;
  int modalResult(const Property& p) const;
  // The handler `p` names is not bound on the form.
  [[noreturn]] void unbound(const Property& p) const;

 private:
  const std::string& source_;
};

}  // namespace ui::formfile

#pragma once
// The syntax tree of a form file and its parser (grammar in ui/FormFile.h).
// Internal to the toolkit.
#include <string>
#include <string_view>
#include <vector>

namespace ui::formfile {

struct Property;

struct Value {
  enum class Kind { Number, Hex, String, Ident, Set, List, Collection };
  Kind kind = Kind::Number;
  int line = 0;
  std::string text;                          // number, hex digits, string, identifier
  std::vector<Value> items;                  // set (identifiers), list
  std::vector<std::vector<Property>> rows;   // collection items
  std::vector<int> rowLines;                 // line of each collection item
};

struct Property {
  std::string name;
  int line = 0;
  Value value;
};

struct Object {
  std::string name;
  std::string kind;
  int line = 0;
  std::vector<Property> properties;
  std::vector<Object> children;
};

// Parses a whole file; throws FormFileError (ui/FormFile.h) naming `source`.
Object parse(std::string_view text, const std::string& source);

const char* valueKindName(Value::Kind kind);

}  // namespace ui::formfile

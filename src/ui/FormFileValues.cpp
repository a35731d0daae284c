/*
 * Turns the parsed values of a form file into the types the controls take. The readings settle
 * which kinds of value they accept, through want() or a branch of their own, then convert the text
 * and check its range or look the name up. Every refusal goes through fail(), which throws, so a
 * caller gets a complete value or an exception. No state is kept between calls, so properties can
 * be read in any order.
 */
#include "ui/FormFileValues.h"

#include <charconv>

#include "platform/AsciiCase.h"
#include "ui/Form.h"
#include "ui/FormFile.h"
#include "ui/Utf8Text.h"

namespace ui::formfile {

namespace {

struct NamedColor {
  const char* name;
  Color color;
};

// color() looks up an identifier already in lower case and without its cl prefix, so an entry must
// be written that way to be found: clBtnFace is looked up as btnface.
constexpr NamedColor kColors[] = {
    {"white", colors::White},      {"black", colors::Black},         {"silver", colors::Silver},
    {"red", colors::Red},          {"blue", colors::Blue},           {"green", colors::Green},
    {"navy", {0, 0, 128}},         {"maroon", {128, 0, 0}},          {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}},     {"yellow", {255, 255, 0}},        {"buttonface", colors::ButtonFace},
    {"btnface", colors::ButtonFace}, {"readonlygrey", colors::ReadOnlyGrey}, {"darkgrey", colors::DarkGrey},
    {"window", colors::White},     {"highlight", {0, 120, 215}},     {"lime", {0, 255, 0}},
    {"aqua", {0, 255, 255}},       {"fuchsia", {255, 0, 255}},       {"olive", {128, 128, 0}},
    {"purple", {128, 0, 128}},     {"teal", {0, 128, 128}},
};

}  // namespace

// Functions such as boolean() and color() end in this call with no return after it, which holds
// only because it never comes back.
void ValueReader::fail(int line, const std::string& message) const { throw FormFileError(source_, line, message); }

// For readings that accept a single kind; color() and integerOf() accept several and branch on the
// kind themselves.
void ValueReader::want(const Property& p, Value::Kind kind, const char* what) const {
  if (p.value.kind != kind)
    fail(p.line, p.name + " needs " + what + ", not " + formfile::valueKindName(p.value.kind));
}

std::string ValueReader::ident(const Property& p) const {
  want(p, Value::Kind::Ident, "a name");
  return platform::asciiLower(p.value.text);
}

std::string ValueReader::string(const Property& p) const {
  want(p, Value::Kind::String, "a string");
  return checkedText(p.value, p.name);
}

std::string ValueReader::checkedText(const Value& v, const std::string& what) const {
  // An undecodable byte shows up in the decoded text as a code point from U+DC80 to U+DCFF.
  // Decoding serves only this check: the text is returned with its bytes as they were.
  for (char32_t ch : utf8::decode(v.text))
    if (ch >= 0xDC80 && ch <= 0xDCFF) fail(v.line, what + " holds text that is not UTF-8");
  return v.text;
}

bool ValueReader::boolean(const Property& p) const {
  const std::string v = ident(p);
  if (v == "true") return true;
  if (v == "false") return false;
  fail(p.line, p.name + " needs True or False, not " + p.value.text);
}

// Accepts decimal or hex digits; min and max are both allowed values. The callers choose limits
// that fit the type they cast the result to.
long long ValueReader::integerOf(const Value& v, const std::string& what, long long min, long long max) const {
  long long n = 0;
  if (v.kind == Value::Kind::Number) {
    const char* first = v.text.data();
    const char* last = first + v.text.size();
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    if (first != last && *first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, last, n);
    // Stopping before the end is a failure too: 12.5 would otherwise read as 12.
    if (ec != std::errc() || ptr != last) fail(v.line, what + " needs a whole number, not " + v.text);
  } else if (v.kind == Value::Kind::Hex) {
    const auto [ptr, ec] = std::from_chars(v.text.data(), v.text.data() + v.text.size(), n, 16);
    if (ec != std::errc() || ptr != v.text.data() + v.text.size()) fail(v.line, what + " is out of range");
  } else {
    fail(v.line, what + " needs a whole number, not " + formfile::valueKindName(v.kind));
  }
  if (n < min || n > max) fail(v.line, what + " is out of range (" + v.text + ")");
  return n;
}

int ValueReader::integer(const Property& p) const {
  // A billion either way fits a 32-bit int, so the cast loses nothing.
  return static_cast<int>(integerOf(p.value, p.name, -1000000000LL, 1000000000LL));
}

double ValueReader::number(const Property& p) const {
  want(p, Value::Kind::Number, "a number");
  double d = 0;
  const char* first = p.value.text.data();
  const char* last = first + p.value.text.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, d);
  if (ec != std::errc() || ptr != last) fail(p.line, p.name + " needs a number, not " + p.value.text);
  return d;
}

Color ValueReader::color(const Property& p) const {
  const Value& v = p.value;
  if (v.kind == Value::Kind::Hex || v.kind == Value::Kind::Number) {
    // The designer's colour number: red in the low byte.
    const long long n = integerOf(v, p.name, 0, 0xFFFFFF);
    // 0xFF8000 gives red 0x00, green 0x80 and blue 0xFF.
    return {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>((n >> 8) & 0xFF),
            static_cast<std::uint8_t>((n >> 16) & 0xFF)};
  }
  if (v.kind == Value::Kind::List) {
    if (v.items.size() != 3) fail(p.line, p.name + " needs three numbers (red green blue)");
    std::uint8_t rgb[3];
    for (int i = 0; i < 3; ++i)
      rgb[i] = static_cast<std::uint8_t>(integerOf(v.items[static_cast<std::size_t>(i)], p.name, 0, 255));
    return {rgb[0], rgb[1], rgb[2]};
  }
  if (v.kind == Value::Kind::Ident) {
    std::string name = platform::asciiLower(v.text);
    // The prefix is optional, and a bare cl is kept rather than cut to an empty name.
    if (name.size() > 2 && name.compare(0, 2, "cl") == 0) name.erase(0, 2);
    for (const NamedColor& c : kColors)
      if (name == c.name) return c.color;
    fail(p.line, "unknown colour '" + v.text + "'");
  }
  fail(p.line, p.name + " needs a colour, not " + formfile::valueKindName(v.kind));
}

Align ValueReader::alignment(const Property& p) const {
  // Whole names are matched, with no prefix cut off: left and taLeftJustify pass, taLeft does not.
  const std::string v = ident(p);
  if (v == "left" || v == "taleftjustify") return Align::Left;
  if (v == "right" || v == "tarightjustify") return Align::Right;
  if (v == "center" || v == "centre" || v == "tacenter") return Align::Center;
  fail(p.line, "unknown alignment '" + p.value.text + "'");
}

Anchors ValueReader::anchors(const Property& p) const {
  want(p, Value::Kind::Set, "a set such as [akLeft, akTop, akRight]");
  // Starts with no edge set, so the set states the anchors in full: [akTop, akRight] leaves left
  // and bottom off. An empty set fails the checks after the loop.
  Anchors a{false, false, false, false};
  for (const Value& s : p.value.items) {
    const std::string v = platform::asciiLower(s.text);
    if (v == "akleft")
      a.left = true;
    else if (v == "aktop")
      a.top = true;
    else if (v == "akright")
      a.right = true;
    else if (v == "akbottom")
      a.bottom = true;
    else
      fail(s.line, "unknown anchor '" + s.text + "'");
  }
  if (!a.left && !a.right) fail(p.line, p.name + " needs akLeft or akRight");
  if (!a.top && !a.bottom) fail(p.line, p.name + " needs akTop or akBottom");
  return a;
}

std::vector<std::string> ValueReader::strings(const Property& p) const {
  want(p, Value::Kind::List, "a list of strings");
  // Order and duplicates are kept, and an empty list gives an empty vector.
  std::vector<std::string> out;
  for (const Value& item : p.value.items) {
    if (item.kind != Value::Kind::String) fail(item.line, p.name + " holds only strings");
    out.push_back(checkedText(item, p.name));
  }
  return out;
}

int ValueReader::modalResult(const Property& p) const {
  // A number is taken as the result itself, without comparing it with the known ones; a hex value
  // is refused by ident().
  if (p.value.kind == Value::Kind::Number) return integer(p);
  std::string v = ident(p);
  if (v.size() > 2 && v.compare(0, 2, "mr") == 0) v.erase(0, 2);
  static const std::pair<const char*, int> kResults[] = {
      {"none", modal::None},   {"ok", modal::Ok},         {"cancel", modal::Cancel}, {"abort", modal::Abort},
      {"retry", modal::Retry}, {"ignore", modal::Ignore}, {"yes", modal::Yes},       {"no", modal::No}};
  for (const auto& [name, result] : kResults)
    if (v == name) return result;
  fail(p.line, "unknown modal result '" + p.value.text + "'");
}

void ValueReader::unbound(const Property& p) const {
  fail(p.line, "handler '" + p.value.text + "' of " + p.name + " is not bound");
}

}  // namespace ui::formfile

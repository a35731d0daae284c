/*
 * Turns the text of a form file into a tree of objects, properties and values, expanding templates
 * on the way. parse() runs one Parser, which pulls tokens singly from a Lexer and descends
 * recursively through the nested structure. Templates precede the single root object and are
 * stored as parsed trees, so a use copies a stored tree and puts arguments in place of parameters
 * without reading text again. While params_ is set, a template is being declared and its names and
 * texts may hold "{Name}"; the checks made then are what later substitution relies on. A syntax
 * error throws FormFileError and ends the parse.
 */
#include "ui/FormFileSyntax.h"

#include <algorithm>
#include <map>

#include "platform/AsciiCase.h"
#include "ui/FormFile.h"
#include "ui/Utf8Text.h"

namespace ui::formfile {

namespace {

// Levels count from 0, so 63 is the deepest that enter() accepts. Without a limit, deeply nested
// input could exhaust the stack through the recursion in object() and value().
constexpr int kMaxDepth = 64;
// What templates may make in one file, counted in objects, properties,
// values and text bytes: far above any real window, low enough that
// templates placing templates cannot exhaust memory.
constexpr std::size_t kMaxExpansion = std::size_t{1} << 24;

// ASCII only and independent of the locale. Bytes of 0x80 and above are not letters, so UTF-8 text
// can stand in strings and comments but not in names.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One lexical unit. The text is an owned copy, and the line is kept with it because the lexer may
// already be further on when the parser reports an error about this token.
struct Token {
  enum class Type { Name, Number, Hex, String, Symbol, End };
  Type type = Type::End;
  // Hex digits are held without their '$', so $1F becomes "1F" and only the type tells it from a
  // name or number.
  std::string text;  // a name, number or hex digits, decoded string, or the symbol
  int line = 1;
};

class Lexer {
 public:
  // Both the viewed text and the source string are held without copying, so they must outlive the
  // lexer.
  Lexer(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  Token next() {
    skipBlanks();
    Token t;
    t.line = line_;
    // The default type is End, and nothing advances here, so further calls at the end of the text
    // keep returning End.
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    // A '{' may open a name, so "{Id}Label" is one Name token just as "Label{Id}" is.
    if (isLetter(c) || c == '{') {
      t.type = Token::Type::Name;
      t.text = name();
    } else if (isDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
      // A sign belongs to the number only when a digit follows directly: "+5" is one number, while
      // "+ 5" is the symbol '+' and then a number. A '-' without a digit is rejected below.
      t.type = Token::Type::Number;
      t.text = number();
    } else if (c == '$') {
      ++pos_;
      const std::size_t start = pos_;
      while (pos_ < text_.size() && isHexDigit(text_[pos_])) ++pos_;
      if (pos_ == start) fail("'$' must be followed by hexadecimal digits");
      t.type = Token::Type::Hex;
      t.text = std::string(text_.substr(start, pos_ - start));
    } else if (c == '\'' || c == '#') {
      t.type = Token::Type::String;
      t.text = string();
    } else if (c == ':' || c == '=' || c == '[' || c == ']' || c == '(' || c == ')' || c == '<' || c == '>' ||
               c == ',' || c == '+') {
      t.type = Token::Type::Symbol;
      t.text = std::string(1, c);
      ++pos_;
    } else {
      // char may be signed, so the byte is converted first; 0xC3 is then reported as 195 and not
      // as a negative number.
      const auto byte = static_cast<unsigned char>(c);
      fail(byte >= 0x20 && byte < 0x7F ? std::string("unexpected character '") + c + "'"
                                       : "unexpected byte " + std::to_string(byte));
    }
    return t;
  }

  // Reports the line the lexer has reached, which for errors found while reading a token is the
  // line of that token, since no token spans lines.
  [[noreturn]] void fail(const std::string& message) const { throw FormFileError(source_, line_, message); }

 private:
  void skipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        // Only '\n' counts, so a CR LF pair advances the line once.
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (pos_ == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") {
        pos_ += 3;  // a byte order mark
      } else {
        return;
      }
    }
  }

  std::string name() {
    const std::size_t start = pos_;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (isLetter(c) || isDigit(c)) {
        ++pos_;
      } else if (c == '{') {
        placeholder();
      } else if (c == '.' && pos_ + 1 < text_.size() && isLetter(text_[pos_ + 1])) {
        // Takes just the dot; the next turn reads the letter after it. "Font.Size" thus becomes
        // one token, while a trailing dot is left behind and rejected by next(). Callers that want
        // an undotted name must test for '.' themselves.
        ++pos_;
      } else {
        break;
      }
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  // "{Name}" inside a name: a template's parameter.
  void placeholder() {
    ++pos_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && (isLetter(text_[pos_]) || isDigit(text_[pos_]))) ++pos_;
    // The order of the tests matters: the end of the text is ruled out before text_[pos_] is read.
    // "{}", "{1a}" and "{Id" all fail here, so braces in a Name token are always paired around a
    // parameter name.
    if (pos_ == start || isDigit(text_[start]) || pos_ >= text_.size() || text_[pos_] != '}')
      fail("'{' must be followed by a parameter name and '}'");
    ++pos_;
  }

  std::string number() {
    const std::size_t start = pos_;
    if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    // A dot is taken only with a digit after it, so "1.5" is read whole, while "1." stops at the
    // dot and fails just below.
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && isDigit(text_[pos_ + 1])) {
      ++pos_;
      while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    }
    // A letter or dot touching the number is an error rather than the start of a new token: "12ab"
    // is reported as malformed number '12a'.
    if (pos_ < text_.size() && (isLetter(text_[pos_]) || text_[pos_] == '.'))
      fail("malformed number '" + std::string(text_.substr(start, pos_ + 1 - start)) + "'");
    return std::string(text_.substr(start, pos_ - start));
  }

  // Contiguous pieces: 'text' (a quote doubled inside) and #code.
  std::string string() {
    // Pieces must touch to form one token: 'It''s'#33 gives It's!. With a blank between them, two
    // quoted pieces are two tokens and need a '+' to be joined.
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\'') {
        ++pos_;
        for (;;) {
          // A raw line break may not stand inside quotes, which is why this method need not update
          // line_. A break in the text has to be written as a code such as #10.
          if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') fail("unterminated string");
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              out.push_back('\'');
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out.push_back(text_[pos_++]);
        }
      } else if (c == '#') {
        ++pos_;
        const std::size_t start = pos_;
        unsigned long code = 0;
        while (pos_ < text_.size() && isDigit(text_[pos_])) {
          code = code * 10 + static_cast<unsigned long>(text_[pos_] - '0');
          // Tested after each digit, so code never grows far past 0x10FFFF and cannot overflow
          // however many digits follow.
          if (code > 0x10FFFF) fail("character code out of range");
          ++pos_;
        }
        if (pos_ == start) fail("'#' must be followed by a decimal character code");
        // The surrogate range is in bounds numerically but has no valid UTF-8 form.
        if (code >= 0xD800 && code <= 0xDFFF) fail("character code " + std::to_string(code) + " is no character");
        out += utf8::encode(static_cast<char32_t>(code));
      } else {
        break;
      }
    }
    return out;
  }

  std::string_view text_;
  const std::string& source_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// The parameters in a name or text: each "{Name}" in order.
std::vector<std::string> placeholdersIn(const std::string& text) {
  std::vector<std::string> names;
  for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1)) {
    const std::size_t close = text.find('}', at);
    // An unclosed '{' yields an empty name. No parameter can be called that, so
    // checkPlaceholders() turns it into an error.
    names.push_back(close == std::string::npos ? std::string() : text.substr(at + 1, close - at - 1));
  }
  return names;
}

// Stricter than a Name token, which may also hold dots and "{Name}" parts.
bool isPlainName(const std::string& text) {
  if (text.empty() || !isLetter(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || isDigit(c); });
}

// A template as declared: its parameters and the objects it places.
struct Template {
  std::vector<std::string> params;
  // Uses inside the template are already expanded here, so these trees can hold placeholders of
  // this template but no reference to another one.
  std::vector<Object> objects;
  int height = 0;           // nesting levels below the place it is used
  std::size_t weight = 0;   // what one use makes (kMaxExpansion's units)
};

// Levels below v, counted as value() passes depth down: a list item is one level deeper. A
// property in a collection row is two, because property() is called with depth + 1 and adds
// another for its value.
int heightOf(const Value& v) {
  int h = 0;
  for (const Value& item : v.items) h = std::max(h, 1 + heightOf(item));
  for (const auto& row : v.rows)
    for (const Property& p : row) h = std::max(h, 2 + heightOf(p.value));
  return h;
}

// A property's value and a child object each lie one level below the object that holds them, as in
// object() and property().
int heightOf(const Object& o) {
  int h = 0;
  for (const Property& p : o.properties) h = std::max(h, 1 + heightOf(p.value));
  for (const Object& c : o.children) h = std::max(h, 1 + heightOf(c));
  return h;
}

std::size_t weightOf(const Value& v) {
  std::size_t w = 1 + v.text.size();
  for (const Value& item : v.items) w += weightOf(item);
  for (const auto& row : v.rows)
    for (const Property& p : row) w += 1 + p.name.size() + weightOf(p.value);
  return w;
}

// For example, an object named "a" of kind "b" with no properties or children weighs 1 + 1 + 1 =
// 3.
std::size_t weightOf(const Object& o) {
  std::size_t w = 1 + o.name.size() + o.kind.size();
  for (const Property& p : o.properties) w += 1 + p.name.size() + weightOf(p.value);
  for (const Object& c : o.children) w += weightOf(c);
  return w;
}

// Recursive descent with one token of look-ahead: tok_ is the next token not yet consumed, and a
// method returns with tok_ on the first token after what it read. One instance reads one file,
// since templates_ and expanded_ are not reset.
class Parser {
 public:
  Parser(std::string_view text, const std::string& source) : lexer_(text, source), source_(source) { advance(); }

  Object file() {
    while (isKeyword("template")) templateDeclaration();
    Object root = object(0);
    if (tok_.type != Token::Type::End) fail(tok_.line, "text after the final 'end'");
    return root;
  }

 private:
  // The arguments of one use of a template, by parameter name.
  using Arguments = std::map<std::string, Value>;

  // A lexical error in the following token is thrown from here, before the parser has finished
  // with the construct it is in.
  void advance() { tok_ = lexer_.next(); }

  [[noreturn]] void fail(int line, const std::string& message) const { throw FormFileError(source_, line, message); }

  bool isSymbol(const char* s) const { return tok_.type == Token::Type::Symbol && tok_.text == s; }
  // Keywords match in any case, so k must be given in lower case. They are not reserved by the
  // lexer; a word acts as a keyword only where a method asks for it.
  bool isKeyword(const char* k) const { return tok_.type == Token::Type::Name && platform::asciiLower(tok_.text) == k; }

  std::string describe(const Token& t) const {
    switch (t.type) {
      case Token::Type::End: return "the end of the text";
      case Token::Type::String: return "a string";
      case Token::Type::Number:
      case Token::Type::Hex: return "the number " + t.text;
      default: return "'" + t.text + "'";
    }
  }

  void expectSymbol(const char* s) {
    if (!isSymbol(s)) fail(tok_.line, std::string("expected '") + s + "', found " + describe(tok_));
    advance();
  }

  std::string plainName(const char* what) {
    if (tok_.type != Token::Type::Name || tok_.text.find('.') != std::string::npos ||
        tok_.text.find('{') != std::string::npos)
      fail(tok_.line, std::string("expected ") + what + ", found " + describe(tok_));
    std::string n = tok_.text;
    advance();
    return n;
  }

  // Every "{Name}" in a name or text read here must be a parameter of the
  // template being declared; outside a template there are none.
  void checkPlaceholders(const std::string& text, int line) const {
    // This is what lets substitute() look up each placeholder without testing for a missing brace
    // or an unknown name.
    for (const std::string& name : placeholdersIn(text)) {
      if (params_ == nullptr) fail(line, "parameter {" + name + "} outside a template");
      if (std::find(params_->begin(), params_->end(), name) == params_->end())
        fail(line, "the template has no parameter {" + name + "}");
    }
  }

  // Takes the level about to be entered, so it must run before the recursion or copying that it
  // guards.
  void enter(int depth, int line) const {
    if (depth >= kMaxDepth) fail(line, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  // template Name(Param, ...)  object ... | use ...  end
  void templateDeclaration() {
    const int line = tok_.line;
    advance();
    const std::string name = plainName("a template name");
    if (templates_.count(name) != 0) fail(line, "template " + name + " is declared twice");
    Template t;
    expectSymbol("(");
    while (!isSymbol(")")) {
      const std::string param = plainName("a parameter name");
      if (std::find(t.params.begin(), t.params.end(), param) != t.params.end())
        fail(line, "parameter " + param + " of template " + name + " is declared twice");
      t.params.push_back(param);
      if (isSymbol(",")) {
        advance();
        if (isSymbol(")")) fail(tok_.line, "a parameter name is missing after ','");
      } else if (!isSymbol(")")) {
        fail(tok_.line, "expected ',' or ')', found " + describe(tok_));
      }
    }
    advance();
    // From here until the reset below, names and texts may hold this template's parameters. The
    // pointer refers to the local t, so it must be cleared before t is moved into the map.
    params_ = &t.params;
    for (;;) {
      if (isKeyword("end")) break;
      if (tok_.type == Token::Type::End) fail(tok_.line, "'end' of template " + name + " missing");
      if (isKeyword("use")) {
        // Nested uses are expanded at once into this template's own objects, with the outer
        // parameters still in them.
        use(t.objects, 1);
      } else {
        t.objects.push_back(object(1));
      }
    }
    advance();
    params_ = nullptr;
    for (const Object& o : t.objects) {
      t.height = std::max(t.height, heightOf(o));
      t.weight += weightOf(o);
    }
    // Stored only after the body is complete, so a template cannot use itself, directly or through
    // another, and expansion always ends.
    templates_.emplace(name, std::move(t));
  }

  // use Name(Param = value, ...): the template's objects, each parameter
  // replaced by its value, appended to `into` at `depth`.
  void use(std::vector<Object>& into, int depth) {
    // Kept because tok_ moves on: errors about the use as a whole should name the line of 'use',
    // not that of the last argument.
    const int line = tok_.line;
    advance();
    const std::string name = plainName("a template name");
    const auto found = templates_.find(name);
    if (found == templates_.end()) fail(line, "no template named " + name + " is declared before its use");
    const Template& t = found->second;
    Arguments args;
    expectSymbol("(");
    while (!isSymbol(")")) {
      const int argLine = tok_.line;
      const std::string param = plainName("a parameter name");
      expectSymbol("=");
      // Read while params_ still describes the enclosing template, if there is one, so an argument
      // may pass an outer parameter on, as in use Inner(Id = {Outer}).
      Value v = value(depth + 1);
      if (std::find(t.params.begin(), t.params.end(), param) == t.params.end())
        fail(argLine, "template " + name + " has no parameter " + param);
      if (!args.emplace(param, std::move(v)).second) fail(argLine, "parameter " + param + " is given twice");
      // The comma is optional here and may also trail, unlike in a template's parameter list.
      if (isSymbol(",")) advance();
    }
    advance();
    for (const std::string& param : t.params)
      if (args.count(param) == 0) fail(line, "parameter " + param + " of template " + name + " is missing");
    // The objects land at depth and reach t.height levels further. With depth 4 and a height of 1,
    // level 5 is tested, before anything is copied.
    enter(depth + t.height, line);
    // Counts uses inside declarations too, which stops doubling early. If a template of weight 3
    // is used twice by the next, that one twice by another, and so on, the total passes 16777216
    // in the 22nd such template.
    expanded_ += t.weight;
    if (expanded_ > kMaxExpansion) fail(line, "templates make more than the limit of one file");
    for (const Object& o : t.objects) into.push_back(instantiate(o, args, line));
  }

  // The text with each "{Param}" replaced by its argument.
  std::string substitute(const std::string& text, const Arguments& args, int line) const {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find('{'); at != std::string::npos; at = text.find('{', from)) {
      const std::size_t close = text.find('}', at);
      // at() finds its entry because the name was checked at declaration and use() has made sure
      // that each parameter has an argument.
      const Value& v = args.at(text.substr(at + 1, close - at - 1));
      // Only kinds whose text reads as written can be joined into a longer text. Hex is refused as
      // well, since its digits would appear without the '$'.
      if (v.kind != Value::Kind::Number && v.kind != Value::Kind::Ident && v.kind != Value::Kind::String)
        fail(line, "parameter {" + text.substr(at + 1, close - at - 1) + "} stands in a text here, not " +
                       valueKindName(v.kind));
      out.append(text, from, at - from);
      out += v.text;
      // The search resumes after the placeholder in the original text, so braces that came in with
      // an argument are not expanded again.
      from = close + 1;
    }
    out.append(text, from, std::string::npos);
    return out;
  }

  // A name after substitution: plain, or (inside another template's
  // declaration) holding that template's parameters.
  std::string substituteName(const std::string& text, const Arguments& args, int line) const {
    // Arguments can spoil a name: "Btn{Id}" with Id = 7 gives "Btn7", but "{Id}Btn" gives "7Btn",
    // and an Id of 1.5 brings in a dot. Both are refused below.
    std::string name = substitute(text, args, line);
    if (params_ != nullptr) {
      checkPlaceholders(name, line);
      std::string bare = name;
      // Dropping the braces tests the fixed parts and parameter names together: "Btn{Outer}" is
      // judged as "BtnOuter". The real value is judged when the enclosing template is itself used.
      bare.erase(std::remove_if(bare.begin(), bare.end(), [](char c) { return c == '{' || c == '}'; }), bare.end());
      if (isPlainName(bare)) return name;
    } else if (isPlainName(name)) {
      return name;
    }
    fail(line, "'" + name + "' is not a name");
  }

  Value instantiate(const Value& v, const Arguments& args, int line) const {
    // A name that is nothing but one placeholder takes the whole argument, so lists, sets and
    // collections can be passed too. The first '}' must be the last character, which sends
    // "{A}{B}" on to be joined as text.
    if (v.kind == Value::Kind::Ident && v.text.size() > 2 && v.text.front() == '{' && v.text.find('}') + 1 == v.text.size())
      return args.at(v.text.substr(1, v.text.size() - 2));
    // Copying first keeps the kind, line and rowLines; only texts and nested values are then
    // replaced.
    Value out = v;
    if (v.kind == Value::Kind::Ident) out.text = substituteName(v.text, args, line);
    if (v.kind == Value::Kind::String) {
      out.text = substitute(v.text, args, line);
      if (params_ != nullptr) checkPlaceholders(out.text, line);
    }
    for (Value& item : out.items) item = instantiate(item, args, line);
    for (auto& row : out.rows)
      for (Property& p : row) p.value = instantiate(p.value, args, line);
    return out;
  }

  // The line parameter is that of the use and serves for errors, while the new object and its
  // properties keep the lines where the template wrote them. The kind is copied as it is because
  // object() admits no placeholder there.
  Object instantiate(const Object& o, const Arguments& args, int line) const {
    Object out;
    out.name = substituteName(o.name, args, line);
    out.kind = o.kind;
    out.line = o.line;
    for (const Property& p : o.properties) out.properties.push_back({p.name, p.line, instantiate(p.value, args, line)});
    for (const Object& c : o.children) out.children.push_back(instantiate(c, args, line));
    return out;
  }

  Object object(int depth) {
    enter(depth, tok_.line);
    if (!isKeyword("object")) fail(tok_.line, "expected 'object', found " + describe(tok_));
    Object o;
    o.line = tok_.line;
    advance();
    // A dotted name is left to plainName() below, which refuses it.
    if (tok_.type == Token::Type::Name && tok_.text.find('{') != std::string::npos &&
        tok_.text.find('.') == std::string::npos) {
      checkPlaceholders(tok_.text, tok_.line);  // a name made by a template
      o.name = tok_.text;
      advance();
    } else {
      o.name = plainName("a control name");
    }
    expectSymbol(":");
    o.kind = plainName("a kind");
    for (;;) {
      if (isKeyword("end")) {
        advance();
        return o;
      }
      if (isKeyword("object")) {
        o.children.push_back(object(depth + 1));
        continue;
      }
      if (isKeyword("use")) {
        // The template's objects become direct children of o, in order with those written out
        // around the use.
        use(o.children, depth + 1);
        continue;
      }
      if (tok_.type == Token::Type::End) fail(tok_.line, "'end' of object " + o.name + " missing");
      // Passes the object's own depth, since property() adds the level for the value.
      o.properties.push_back(property(depth));
    }
  }

  Property property(int depth) {
    Property p;
    p.line = tok_.line;
    if (tok_.type != Token::Type::Name) fail(tok_.line, "expected a property name, found " + describe(tok_));
    if (tok_.text.find('{') != std::string::npos) fail(tok_.line, "a property name cannot hold a parameter");
    p.name = tok_.text;
    advance();
    expectSymbol("=");
    p.value = value(depth + 1);
    return p;
  }

  Value value(int depth) {
    enter(depth, tok_.line);
    // The line is that of the first token, even when the value runs over several lines.
    Value v;
    v.line = tok_.line;
    switch (tok_.type) {
      case Token::Type::Number:
        v.kind = Value::Kind::Number;
        v.text = tok_.text;
        advance();
        return v;
      case Token::Type::Hex:
        v.kind = Value::Kind::Hex;
        v.text = tok_.text;
        advance();
        return v;
      case Token::Type::String:
        v.kind = Value::Kind::String;
        v.text = tok_.text;
        advance();
        while (isSymbol("+")) {
          advance();
          if (tok_.type != Token::Type::String) fail(tok_.line, "expected a string after '+', found " + describe(tok_));
          v.text += tok_.text;
          advance();
        }
        // Checked after joining, so a placeholder may be split over pieces of the string. Outside
        // a template the text is left alone, and a '{' in it is an ordinary character.
        if (params_ != nullptr) checkPlaceholders(v.text, v.line);
        return v;
      case Token::Type::Name:
        // Dots are meant for property names; here they would give an identifier that isPlainName()
        // refuses.
        if (tok_.text.find('.') != std::string::npos) fail(tok_.line, "unexpected '" + tok_.text + "'");
        checkPlaceholders(tok_.text, tok_.line);
        v.kind = Value::Kind::Ident;
        v.text = tok_.text;
        advance();
        return v;
      case Token::Type::End: fail(tok_.line, "a value is missing at the end of the text");
      case Token::Type::Symbol: break;
    }
    if (isSymbol("[")) {
      v.kind = Value::Kind::Set;
      advance();
      while (!isSymbol("]")) {
        Value item;
        item.line = tok_.line;
        item.kind = Value::Kind::Ident;
        // Elements are plain names only, so a set cannot hold parameters; a whole set can still be
        // supplied as an argument.
        item.text = plainName("a set element");
        v.items.push_back(std::move(item));
        if (isSymbol(",")) {
          advance();
          if (isSymbol("]")) fail(tok_.line, "a set element is missing after ','");
        } else if (!isSymbol("]")) {
          fail(tok_.line, "expected ',' or ']', found " + describe(tok_));
        }
      }
      advance();
      return v;
    }
    if (isSymbol("(")) {
      v.kind = Value::Kind::List;
      advance();
      while (!isSymbol(")")) {
        if (tok_.type == Token::Type::End) fail(tok_.line, "')' missing");
        v.items.push_back(value(depth + 1));
        // Commas between list items are optional: (1 2) and (1, 2,) both give two items.
        if (isSymbol(",")) advance();
      }
      advance();
      return v;
    }
    if (isSymbol("<")) {
      v.kind = Value::Kind::Collection;
      advance();
      while (!isSymbol(">")) {
        if (!isKeyword("item")) fail(tok_.line, "expected 'item' or '>', found " + describe(tok_));
        // Grows in step with rows, so rowLines[i] is the line of the 'item' that opened rows[i].
        v.rowLines.push_back(tok_.line);
        advance();
        std::vector<Property> row;
        while (!isKeyword("end")) {
          if (tok_.type == Token::Type::End) fail(tok_.line, "'end' of a collection item missing");
          // One level for the row and, inside property(), one for the value; heightOf() adds 2 to
          // match, and the two must change together.
          row.push_back(property(depth + 1));
        }
        advance();
        v.rows.push_back(std::move(row));
      }
      advance();
      return v;
    }
    fail(tok_.line, "expected a value, found " + describe(tok_));
  }

  Lexer lexer_;
  // A reference to the caller's string, like the one in the lexer, so a Parser must not outlive
  // the call that supplied it.
  const std::string& source_;
  Token tok_;
  std::map<std::string, Template> templates_;
  const std::vector<std::string>* params_ = nullptr;  // of the template being declared
  std::size_t expanded_ = 0;                          // what uses have made so far
};

}  // namespace

// The Parser is a temporary that lives until file() has returned, so its references to the two
// arguments stay valid throughout.
Object parse(std::string_view text, const std::string& source) { return Parser(text, source).file(); }

// The phrases carry their article so that they fit into a message, as in "stands in a text here,
// not a list".
const char* valueKindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Number: return "a number";
    case Value::Kind::Hex: return "a hexadecimal number";
    case Value::Kind::String: return "a string";
    case Value::Kind::Ident: return "a name";
    case Value::Kind::Set: return "a set";
    case Value::Kind::List: return "a list";
    case Value::Kind::Collection: return "a collection";
  }
  return "?";
}

}  // namespace ui::formfile

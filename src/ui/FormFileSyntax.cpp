#include "ui/FormFileSyntax.h"

#include "platform/AsciiCase.h"
#include "ui/FormFile.h"
#include "ui/Utf8Text.h"

namespace ui::formfile {

namespace {

constexpr int kMaxDepth = 64;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

struct Token {
  enum class Type { Name, Number, Hex, String, Symbol, End };
  Type type = Type::End;
  std::string text;  // a name, number or hex digits, decoded string, or the symbol
  int line = 1;
};

class Lexer {
 public:
  Lexer(std::string_view text, const std::string& source) : text_(text), source_(source) {}

  Token next() {
    skipBlanks();
    Token t;
    t.line = line_;
    if (pos_ >= text_.size()) return t;
    const char c = text_[pos_];
    if (isLetter(c)) {
      t.type = Token::Type::Name;
      t.text = name();
    } else if (isDigit(c) || ((c == '-' || c == '+') && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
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
      const auto byte = static_cast<unsigned char>(c);
      fail(byte >= 0x20 && byte < 0x7F ? std::string("unexpected character '") + c + "'"
                                       : "unexpected byte " + std::to_string(byte));
    }
    return t;
  }

  [[noreturn]] void fail(const std::string& message) const { throw FormFileError(source_, line_, message); }

 private:
  void skipBlanks() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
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
      } else if (c == '.' && pos_ + 1 < text_.size() && isLetter(text_[pos_ + 1])) {
        ++pos_;
      } else {
        break;
      }
    }
    return std::string(text_.substr(start, pos_ - start));
  }

  std::string number() {
    const std::size_t start = pos_;
    if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
    while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    if (pos_ + 1 < text_.size() && text_[pos_] == '.' && isDigit(text_[pos_ + 1])) {
      ++pos_;
      while (pos_ < text_.size() && isDigit(text_[pos_])) ++pos_;
    }
    if (pos_ < text_.size() && (isLetter(text_[pos_]) || text_[pos_] == '.'))
      fail("malformed number '" + std::string(text_.substr(start, pos_ + 1 - start)) + "'");
    return std::string(text_.substr(start, pos_ - start));
  }

  // Contiguous pieces: 'text' (a quote doubled inside) and #code.
  std::string string() {
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\'') {
        ++pos_;
        for (;;) {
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
          if (code > 0x10FFFF) fail("character code out of range");
          ++pos_;
        }
        if (pos_ == start) fail("'#' must be followed by a decimal character code");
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

class Parser {
 public:
  Parser(std::string_view text, const std::string& source) : lexer_(text, source), source_(source) { advance(); }

  Object file() {
    Object root = object(0);
    if (tok_.type != Token::Type::End) fail(tok_.line, "text after the final 'end'");
    return root;
  }

 private:
  void advance() { tok_ = lexer_.next(); }

  [[noreturn]] void fail(int line, const std::string& message) const { throw FormFileError(source_, line, message); }

  bool isSymbol(const char* s) const { return tok_.type == Token::Type::Symbol && tok_.text == s; }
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
    if (tok_.type != Token::Type::Name || tok_.text.find('.') != std::string::npos)
      fail(tok_.line, std::string("expected ") + what + ", found " + describe(tok_));
    std::string n = tok_.text;
    advance();
    return n;
  }

  void enter(int depth, int line) const {
    if (depth >= kMaxDepth) fail(line, "nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  Object object(int depth) {
    enter(depth, tok_.line);
    if (!isKeyword("object")) fail(tok_.line, "expected 'object', found " + describe(tok_));
    Object o;
    o.line = tok_.line;
    advance();
    o.name = plainName("a control name");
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
      if (tok_.type == Token::Type::End) fail(tok_.line, "'end' of object " + o.name + " missing");
      o.properties.push_back(property(depth));
    }
  }

  Property property(int depth) {
    Property p;
    p.line = tok_.line;
    if (tok_.type != Token::Type::Name) fail(tok_.line, "expected a property name, found " + describe(tok_));
    p.name = tok_.text;
    advance();
    expectSymbol("=");
    p.value = value(depth + 1);
    return p;
  }

  Value value(int depth) {
    enter(depth, tok_.line);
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
        return v;
      case Token::Type::Name:
        if (tok_.text.find('.') != std::string::npos) fail(tok_.line, "unexpected '" + tok_.text + "'");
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
        v.rowLines.push_back(tok_.line);
        advance();
        std::vector<Property> row;
        while (!isKeyword("end")) {
          if (tok_.type == Token::Type::End) fail(tok_.line, "'end' of a collection item missing");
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
  const std::string& source_;
  Token tok_;
};

}  // namespace

Object parse(std::string_view text, const std::string& source) { return Parser(text, source).file(); }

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

/*
 * Stores a run's changes as checksummed text lines and reads them back. While writing, line() adds
 * each line to the checksum and the count before passing it on, and finish() closes the file with
 * both and commits it. The reading constructor recomputes them over the same bytes and parses
 * every change once, keeping only where blocks start; block() later seeks there and parses that
 * block again. The writing and reading helpers are pairs: a change to one side of the format needs
 * the same change on the other.
 */
#include "persist/UndoFile.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "persist/UndoStatements.h"
#include "platform/NewFile.h"

namespace persist {

namespace {

// The reader compares the whole first line, so a file with any other number at its end is refused.
constexpr const char* kHeaderLine = "PRELVANTO-DESFAZER 2";
// Both constants belong to the file format: with other values, files already written fail their
// checksum.
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the hash so far and returns the new one, so hashing line by line equals hashing the whole
// text at once. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t fnv(std::uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= kFnvPrime;
  }
  return h;
}

// A raw tab or line break in a value would split its field or line. The backslash is escaped too,
// so that a backslash followed by t in the data is not read back as a tab.
std::string escape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the text has none and is
    // refused.
    if (++i >= s.size()) throw UndoError("escape incompleto");
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: throw UndoError("escape desconhecido");
    }
  }
  return out;
}

// Returns at least one field, even for an empty line, so callers may read f[0] unchecked. A tab at
// the end gives a last empty field.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

std::string timestampText(const platform::DateTime& t) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second, t.millisecond);
  return b;
}

platform::DateTime parseTimestamp(const std::string& s) {
  platform::DateTime t;
  char rest = 0;
  // The closing %c catches trailing text: it would make the count 8, so exactly 7 means the string
  // ended after the milliseconds.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &t.date.year, &t.date.month, &t.date.day, &t.hour,
                  &t.minute, &t.second, &t.millisecond, &rest) != 7 ||
      !t.date.valid() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    throw UndoError("data inválida");
  return t;
}

long long parseInteger(const std::string& s) {
  if (s.empty()) throw UndoError("número vazio");
  char* end = nullptr;
  // strtoll reports overflow through errno, which it does not reset on success, so an old error
  // must be cleared first.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end) throw UndoError("número inválido");
  return v;
}

char typeLetter(db::Field::Type t) {
  switch (t) {
    case db::Field::Type::Int: return 'I';
    case db::Field::Type::Double: return 'D';
    case db::Field::Type::String: return 'S';
    case db::Field::Type::Date: return 'A';
    case db::Field::Type::DateTime: return 'T';
    case db::Field::Type::Time: return 'H';
    case db::Field::Type::Bool: return 'B';
    case db::Field::Type::Other: break;
  }
  return '?';
}

// An Int column QTD gives "QTD=I:12", or "QTD=IN" when null; a String holding "N" gives "QTD=S:N",
// the colon telling it from null. The equals sign is not escaped: decode() cuts at the first one,
// so a value may contain it but a column name may not.
std::string encode(const ColumnValue& v) {
  std::string out = escape(v.column) + "=" + typeLetter(v.type);
  if (v.isNull) return out + "N";
  out += ':';
  switch (v.type) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: return out + std::to_string(v.i);
    case db::Field::Type::Double: {
      char b[64];
      std::snprintf(b, sizeof b, "%a", v.d);  // exact: hexadecimal mantissa
      return out + b;
    }
    case db::Field::Type::String: return out + escape(v.s);
    default: return out + timestampText(v.t);
  }
}

ColumnValue decode(const std::string& field) {
  const std::size_t equals = field.find('=');
  // At least the type letter must follow the equals sign: "QTD=" is refused here, "QTD=I" only
  // later, for lacking both N and the colon.
  if (equals == std::string::npos || equals + 2 > field.size()) throw UndoError("coluna sem valor");
  ColumnValue v;
  v.column = unescape(field.substr(0, equals));
  const char type = field[equals + 1];
  const std::string rest = field.substr(equals + 2);
  switch (type) {
    case 'I': v.type = db::Field::Type::Int; break;
    case 'D': v.type = db::Field::Type::Double; break;
    case 'S': v.type = db::Field::Type::String; break;
    case 'A': v.type = db::Field::Type::Date; break;
    case 'T': v.type = db::Field::Type::DateTime; break;
    case 'H': v.type = db::Field::Type::Time; break;
    case 'B': v.type = db::Field::Type::Bool; break;
    default: throw UndoError("tipo de coluna desconhecido");
  }
  // isNull starts out true, so a null needs nothing beyond its column and type.
  if (rest == "N") return v;
  if (rest.empty() || rest[0] != ':') throw UndoError("valor inválido");
  const std::string text = rest.substr(1);
  v.isNull = false;
  switch (v.type) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: v.i = parseInteger(text); break;
    case db::Field::Type::Double: {
      char* end = nullptr;
      v.d = std::strtod(text.c_str(), &end);
      if (text.empty() || *end) throw UndoError("número inválido");
      break;
    }
    case db::Field::Type::String: v.s = unescape(text); break;
    default: v.t = parseTimestamp(text);
  }
  return v;
}

const char* kindWord(ChangeKind k) {
  switch (k) {
    case ChangeKind::Changed: return "MUDA";
    case ChangeKind::Made: return "NOVA";
    case ChangeKind::Removed: return "APAGADA";
  }
  return "?";
}

// One change line (MUDA, NOVA, APAGADA) of the file, split at its tabs.
RowChange parseChange(const std::vector<std::string>& f) {
  RowChange c;
  // Any word but the first two counts as Removed, so callers must pass only change lines; the
  // reading constructor checks the word before calling.
  if (f[0] == "MUDA") c.kind = ChangeKind::Changed;
  else if (f[0] == "NOVA") c.kind = ChangeKind::Made;
  else c.kind = ChangeKind::Removed;
  if (f.size() < 4) throw UndoError("linha sem colunas");
  const UndoTable* t = undoTable(f[1]);
  if (!t) throw UndoError("tabela desconhecida " + f[1]);
  // Takes the name from the known table's entry, not from the file's text.
  c.table = t->table;
  c.key = parseInteger(f[2]);
  if (c.kind == ChangeKind::Changed) {
    // Three fields precede the columns, so 5 or 7 fields make whole pairs and 6 do not.
    if ((f.size() - 3) % 2 != 0) throw UndoError("colunas sem par");
    for (std::size_t i = 3; i < f.size(); i += 2) {
      c.before.push_back(decode(f[i]));
      c.after.push_back(decode(f[i + 1]));
      if (c.before.back().column != c.after.back().column) throw UndoError("colunas sem par");
    }
  } else {
    auto& row = c.kind == ChangeKind::Made ? c.after : c.before;
    for (std::size_t i = 3; i < f.size(); ++i) row.push_back(decode(f[i]));
  }
  return c;
}

}  // namespace

UndoFileWriter::UndoFileWriter(const std::string& file, const UndoHeader& header)
    : file_(file), out_(std::make_unique<platform::NewFile>(file)), checksum_(kFnvOffset) {
  line(kHeaderLine);
  line("LOJA\t" + escape(header.store));
  line("BANCO\t" + escape(header.database));
  line("DATA\t" + timestampText(header.when));
}

// Defined here, where platform::NewFile is a complete type, as unique_ptr needs to delete it.
UndoFileWriter::~UndoFileWriter() = default;

void UndoFileWriter::line(const std::string& text) {
  // The line break is hashed as well; the reader, whose getline strips it, adds it back before
  // hashing.
  const std::string l = text + "\n";
  checksum_ = fnv(checksum_, l);
  ++lines_;
  out_->write(l);
}

void UndoFileWriter::add(const RowBlock& block) {
  line("LINHA\t" + std::to_string(block.number) + "\t" + std::to_string(block.code));
  for (const RowChange& c : block.changes) {
    std::string l = std::string(kindWord(c.kind)) + "\t" + c.table + "\t" + std::to_string(c.key);
    if (c.kind == ChangeKind::Changed) {
      for (std::size_t i = 0; i < c.before.size(); ++i) l += "\t" + encode(c.before[i]) + "\t" + encode(c.after[i]);
    } else {
      for (const ColumnValue& v : c.kind == ChangeKind::Made ? c.after : c.before) l += "\t" + encode(v);
    }
    line(l);
  }
  ++blocks_;
}

// The closing line bypasses line(), so it is in neither the count nor the checksum. With 4 header
// lines and one block of 2 changes the count is 4 + 1 + 2 = 7, and the reader meets this line as
// number 8 and compares 8 - 1.
void UndoFileWriter::finish() {
  char b[64];
  std::snprintf(b, sizeof b, "FIM\t%zu\t%016" PRIx64 "\n", lines_, checksum_);
  out_->write(b);
  out_->commit();
}

UndoFileReader::UndoFileReader(const std::filesystem::path& file) : name_(file.string()) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw UndoError("Não foi possível abrir o arquivo de desfazer " + name_ + ": " +
                        (ec ? ec.message() : std::string("não é um arquivo")));
  // Binary mode keeps the offsets counted below equal to byte positions in the file.
  in_.open(file, std::ios::binary);
  if (!in_) throw UndoError("Não foi possível abrir o arquivo de desfazer " + name_);

  int number = 0;
  // Captures by reference, so each message names the line being read when it is built.
  auto error = [&](const std::string& why) {
    return UndoError("O arquivo " + name_ + " não é um arquivo de desfazer válido (linha " +
                         std::to_string(number) + ": " + why + ")");
  };
  std::uint64_t checksum = kFnvOffset;
  std::streamoff offset = 0;
  std::string line;
  bool end = false;
  try {
    while (std::getline(in_, line)) {
      ++number;
      const std::streamoff start = offset;
      // The extra 1 is the line break that getline removed.
      offset += static_cast<std::streamoff>(line.size()) + 1;
      if (end) throw error("texto depois do fim");
      if (number == 1) {
        if (line != kHeaderLine) throw error("cabeçalho ausente");
        checksum = fnv(checksum, line + "\n");
        continue;
      }
      const std::vector<std::string> f = splitTabs(line);
      if (f[0] == "FIM" && f.size() == 3) {
        char b[20];
        std::snprintf(b, sizeof b, "%016" PRIx64, checksum);
        if (parseInteger(f[1]) != number - 1 || f[2] != b) throw error("o arquivo foi alterado ou está danificado");
        end = true;
        continue;
      }
      checksum = fnv(checksum, line + "\n");
      if (f[0] == "LOJA" && f.size() == 2) header_.store = unescape(f[1]);
      else if (f[0] == "BANCO" && f.size() == 2) header_.database = unescape(f[1]);
      else if (f[0] == "DATA" && f.size() == 2) header_.when = parseTimestamp(f[1]);
      else if (f[0] == "LINHA" && f.size() == 3) {
        // The numbers are parsed only for the error a bad one throws; block() reads them again
        // when asked.
        parseInteger(f[1]);
        parseInteger(f[2]);
        offsets_.emplace_back(start, number);
      } else if ((f[0] == "MUDA" || f[0] == "NOVA" || f[0] == "APAGADA") && !offsets_.empty()) {
        parseChange(f);
      } else {
        throw error("linha desconhecida");
      }
    }
  } catch (const UndoError& e) {
    const std::string m = e.what();
    // Messages made by error() already name the file and line and pass on as they are; those of
    // the parsing helpers lack both and are wrapped here.
    if (m.rfind("O arquivo ", 0) == 0) throw;
    throw error(m);
  }
  if (!end) throw error("o arquivo termina antes do fim (cortado)");
  if (header_.store.empty() || header_.database.empty()) throw error("sem loja ou banco");
}

RowBlock UndoFileReader::block(std::size_t i) {
  RowBlock b;
  // Earlier reading may have run to the end of the file, and with the fail bit set seekg would do
  // nothing.
  in_.clear();
  in_.seekg(offsets_.at(i).first);
  std::string line;
  bool first = true;
  while (std::getline(in_, line)) {
    const std::vector<std::string> f = splitTabs(line);
    if (f[0] == "LINHA") {
      // The first LINHA is the block's own; the next one starts another block and ends this one.
      if (!first) break;
      b.number = static_cast<int>(parseInteger(f[1]));
      b.code = parseInteger(f[2]);
      first = false;
      continue;
    }
    if (f[0] == "FIM") break;
    b.changes.push_back(parseChange(f));
  }
  // The constructor found a LINHA at this offset, so meeting none now means the content is no
  // longer the same.
  if (first) throw UndoError("O arquivo " + name_ + " mudou enquanto era lido");
  return b;
}

}  // namespace persist

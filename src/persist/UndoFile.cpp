/*
 * Writes the undo file of a run and reads it back, as tab-separated lines grouped in blocks. The
 * writer gathers lines in pending_, and closeBlock seals them with a SOMA line whose checksum also
 * covers the blocks before it. For each list row begin() must come before add(), and finish()
 * comes last with the FIM line. The reader's constructor walks the file, checks order and
 * checksums and keeps the offsets of each row's blocks; block() goes back to an offset and parses
 * again. A file without FIM is accepted up to its last whole block.
 */
#include "persist/UndoFile.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "persist/UndoStatements.h"
#include "platform/GrowingFile.h"

namespace persist {

namespace {

constexpr const char* kHeaderLine = "PRELVANTO-DESFAZER 3";
constexpr const char* kEarlierHeaderLine = "PRELVANTO-DESFAZER 2";
constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Carries the running hash h over more bytes, so hashing several blocks in turn equals hashing
// their joined text. The unsigned char matters: a signed byte above 127 would bring extra high
// bits into the xor.
std::uint64_t fnv(std::uint64_t h, const std::string& bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= kFnvPrime;
  }
  return h;
}

// Tabs part fields and line breaks end lines, so neither may stand raw inside a value; the
// backslash is doubled so that unescape can tell it from a mark.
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

// Keeps empty fields, so two tabs in a row give an empty one between them. The result has at least
// one element, which lets callers read f[0] untested.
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
  // Seven conversions must succeed and the eighth, %c, must fail; text after the milliseconds
  // makes the count 8 and is refused.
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
  // strtoll sets errno on overflow but does not clear it, so an old value would look like a
  // failure.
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

std::string encode(const ColumnValue& v) {
  std::string out = escape(v.column) + "=" + typeLetter(v.type);
  // A null ends in N right after the type letter, while a value has a colon first: a null string
  // is X=SN and the text N is X=S:N.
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
      // strtod takes empty text without leaving a rest, so emptiness needs its own test. It also
      // reads "inf" and "nan"; UndoFileChecker refuses those among the values to put back.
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
  if (f[0] == "MUDA") c.kind = ChangeKind::Changed;
  else if (f[0] == "NOVA") c.kind = ChangeKind::Made;
  else c.kind = ChangeKind::Removed;
  if (f.size() < 4) throw UndoError("linha sem colunas");
  const UndoTable* t = undoTable(f[1]);
  if (!t) throw UndoError("tabela desconhecida " + f[1]);
  c.table = t->table;
  c.key = parseInteger(f[2]);
  if (c.kind == ChangeKind::Changed) {
    // The word, the table and the key take three fields; the rest are pairs of old and new value.
    // Two changed columns make 3 + 4 = 7 fields, while a line of 6 is refused.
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

std::string checksumText(std::uint64_t h) {
  char b[20];
  std::snprintf(b, sizeof b, "%016" PRIx64, h);
  return b;
}

std::string stoodLine(const StoodRow& r) {
  if (!r.exists) return "SEM\t" + r.table + "\t" + std::to_string(r.key);
  std::string l = "ESTAVA\t" + r.table + "\t" + std::to_string(r.key);
  for (const ColumnValue& v : r.values) l += "\t" + encode(v);
  return l;
}

StoodRow parseStood(const std::vector<std::string>& f) {
  StoodRow r;
  if (f.size() < 3) throw UndoError("linha sem chave");
  const UndoTable* t = undoTable(f[1]);
  if (!t) throw UndoError("tabela desconhecida " + f[1]);
  r.table = t->table;
  r.key = parseInteger(f[2]);
  r.exists = f[0] == "ESTAVA";
  if (r.exists && f.size() < 4) throw UndoError("linha sem colunas");
  if (!r.exists && f.size() != 3) throw UndoError("linha SEM com colunas");
  for (std::size_t i = 3; i < f.size(); ++i) r.values.push_back(decode(f[i]));
  return r;
}

// The number and code of an ANTES or LINHA line.
std::pair<int, long long> rowOfLine(const std::vector<std::string>& f) {
  if (f.size() != 3) throw UndoError("linha da lista inválida");
  const long long n = parseInteger(f[1]);
  // The upper bound keeps the cast to int within range.
  if (n < 1 || n > 100000000) throw UndoError("número de linha inválido");
  return {static_cast<int>(n), parseInteger(f[2])};
}

}  // namespace

UndoFileWriter::UndoFileWriter(const std::string& stem, const UndoHeader& header) : checksum_(kFnvOffset) {
  // Tries stem.txt, then stem-2.txt and so on. A name already taken moves on to the next, and the
  // refusal of number 1000 is passed up; other errors leave at once.
  for (int n = 1; !out_; ++n) {
    try {
      out_ = std::make_unique<platform::GrowingFile>(stem + (n == 1 ? "" : "-" + std::to_string(n)) + ".txt");
    } catch (const platform::GrowingFile::NameTaken&) {
      if (n >= 1000) throw;
    }
  }
  line(kHeaderLine);
  line("LOJA\t" + escape(header.store));
  line("BANCO\t" + escape(header.database));
  line("DATA\t" + timestampText(header.when));
  closeBlock();
  // The header is synced before the constructor returns, so ahead of the first begin(); the reader
  // relies on this when it accepts an empty file.
  out_->sync();
}

UndoFileWriter::~UndoFileWriter() = default;

const std::string& UndoFileWriter::file() const { return out_->path(); }

void UndoFileWriter::line(const std::string& text) {
  pending_ += text;
  pending_ += '\n';
}

void UndoFileWriter::closeBlock() {
  // The hash takes the new lines before the SOMA line is added, so SOMA lines are not hashed
  // themselves. As it goes on from the previous block's value, dropping or swapping a block
  // changes the checksums expected after it.
  checksum_ = fnv(checksum_, pending_);
  pending_ += "SOMA\t" + checksumText(checksum_) + "\n";
  std::string block;
  block.swap(pending_);
  out_->append(block);
}

void UndoFileWriter::begin(const RowBlock& stood) {
  line("ANTES\t" + std::to_string(stood.number) + "\t" + std::to_string(stood.code));
  for (const StoodRow& r : stood.stood) line(stoodLine(r));
  closeBlock();
  // The rows as they stood must have reached the disk before the caller changes the database;
  // otherwise a crash could leave changes with no record of the old values.
  out_->sync();
}

// The block is appended without a sync. If a crash loses it, the ANTES block already on disk makes
// the row read as unfinished, and its stood rows serve instead.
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
  closeBlock();
  // Rows without changes count too, since the reader compares this number with the LINHA blocks it
  // has met.
  ++rowsEnded_;
  if (!block.changes.empty()) ++rowsChanged_;
}

void UndoFileWriter::finish() {
  // FIM stands outside the blocks and has no SOMA of its own; it repeats the last checksum and
  // gives the row count, which ties it to what stands before.
  const std::string end = "FIM\t" + std::to_string(rowsEnded_) + "\t" + checksumText(checksum_) + "\n";
  out_->append(end);
  out_->sync();
}

UndoFileReader::UndoFileReader(const std::filesystem::path& file) : name_(file.string()) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw UndoError("Não foi possível abrir o arquivo de desfazer " + name_ + ": " +
                    (ec ? ec.message() : std::string("não é um arquivo")));
  // Binary mode leaves line ends untranslated, which the byte offsets counted below depend on.
  in_.open(file, std::ios::binary);
  if (!in_) throw UndoError("Não foi possível abrir o arquivo de desfazer " + name_);

  int number = 0;
  auto error = [&](const std::string& why) {
    return UndoError("O arquivo " + name_ + " não é um arquivo de desfazer válido (linha " + std::to_string(number) +
                     ": " + why + ")");
  };
  // The lines of the block being read, checked when its SOMA line comes.
  std::vector<std::string> block;
  std::streamoff blockStart = 0, offset = 0;
  int blockFirstLine = 1, lastWhole = 0;
  std::uint64_t checksum = kFnvOffset;
  bool header = false, cut = false;
  long long rowsEnded = 0;
  std::string line;
  // Interprets a block whose checksum has matched. The first must be the header; after that an
  // ANTES opens a list row and the LINHA of the same number and code closes it.
  auto takeBlock = [&] {
    const std::vector<std::string> first = splitTabs(block.front());
    if (!header) {
      if (block.size() != 4 || block[0] != kHeaderLine) throw error("cabeçalho inválido");
      for (std::size_t i = 1; i < 4; ++i) {
        const std::vector<std::string> f = splitTabs(block[i]);
        if (f.size() != 2) throw error("cabeçalho inválido");
        if (f[0] == "LOJA") header_.store = unescape(f[1]);
        else if (f[0] == "BANCO") header_.database = unescape(f[1]);
        else if (f[0] == "DATA") header_.when = parseTimestamp(f[1]);
        else throw error("cabeçalho inválido");
      }
      if (header_.store.empty() || header_.database.empty()) throw error("sem loja ou banco");
      header = true;
      return;
    }
    const auto [n, code] = rowOfLine(first);
    const bool last = !rows_.empty() && rows_.back().changes < 0;
    if (first[0] == "ANTES") {
      if (last) throw error("linha da lista sem o seu fim");
      // Rows must run 1, 2, 3 without gaps: with two rows known, the next ANTES has to be number
      // 3.
      if (n != static_cast<int>(rows_.size()) + 1) throw error("linha da lista fora de ordem");
      for (std::size_t i = 1; i < block.size(); ++i) {
        const std::vector<std::string> f = splitTabs(block[i]);
        if (f[0] != "ESTAVA" && f[0] != "SEM") throw error("linha desconhecida");
        // Parsed for its errors alone; block() reads the values again when they are wanted.
        parseStood(f);
      }
      rows_.push_back({blockStart, -1, code});
    } else if (first[0] == "LINHA") {
      if (!last || n != static_cast<int>(rows_.size()) || code != rows_.back().code)
        throw error("fim de uma linha da lista que não começou");
      for (std::size_t i = 1; i < block.size(); ++i) {
        const std::vector<std::string> f = splitTabs(block[i]);
        if (f[0] != "MUDA" && f[0] != "NOVA" && f[0] != "APAGADA") throw error("linha desconhecida");
        parseChange(f);
      }
      rows_.back().changes = blockStart;
      ++rowsEnded;
    } else {
      throw error("linha desconhecida");
    }
  };
  try {
    while (!cut && std::getline(in_, line)) {
      ++number;
      const std::streamoff start = offset;
      // getline drops the line break, so one byte is added to keep offset at the start of the next
      // line.
      offset += static_cast<std::streamoff>(line.size()) + 1;
      if (in_.eof()) {  // a last line without its line break: cut in the middle of it
        cut = true;
        break;
      }
      if (number == 1 && line == kEarlierHeaderLine)
        throw UndoError("O arquivo " + name_ +
                        " foi gravado por uma versão anterior do Prelvanto e não pode ser desfeito por esta; "
                        "nada foi desfeito");
      if (number == 1 && line != kHeaderLine) throw error("cabeçalho ausente");
      if (ended_) throw error("texto depois do fim");
      const std::vector<std::string> f = splitTabs(line);
      // FIM counts as the end only after the header and between blocks. Its row count and checksum
      // must agree, and the last row must be closed.
      if (f[0] == "FIM" && block.empty() && header) {
        if (f.size() != 3 || parseInteger(f[1]) != rowsEnded || f[2] != checksumText(checksum) ||
            (!rows_.empty() && rows_.back().changes < 0))
          throw error("o arquivo foi alterado ou está danificado");
        ended_ = true;
        continue;
      }
      if (f[0] == "SOMA") {
        std::uint64_t h = checksum;
        for (const std::string& l : block) h = fnv(h, l + "\n");
        if (f.size() != 2 || block.empty() || f[1] != checksumText(h)) {
          // A block that fails its check is a cut only when nothing whole follows.
          for (std::string rest; std::getline(in_, rest);) {
            const std::string word = rest.substr(0, rest.find('\t'));
            if (word == "SOMA" || word == "FIM") throw error("o arquivo foi alterado ou está danificado");
          }
          cut = true;
          break;
        }
        const int savedNumber = number;
        // Errors inside takeBlock are to name the block's first line, not its SOMA line; the count
        // is put back afterwards.
        number = blockFirstLine;
        takeBlock();
        number = savedNumber;
        checksum = h;
        lastWhole = number;
        block.clear();
        continue;
      }
      if (block.empty()) {
        blockStart = start;
        blockFirstLine = number;
      }
      // Lines still waiting here when the input ends have no SOMA; they are left out, and the file
      // counts as cut after lastWhole.
      block.push_back(line);
    }
  } catch (const UndoError& e) {
    // Errors that already name the file go out unchanged; the short ones from the parse helpers
    // get the file and line number added.
    const std::string m = e.what();
    if (m.rfind("O arquivo ", 0) == 0) throw;
    throw error(m);
  }
  // An empty file is one whose run was stopped before its header reached
  // the disk, so before any row wrote: nothing to undo.
  if (!ended_) cutAt_ = lastWhole;
}

std::vector<std::string> UndoFileReader::blockLines(std::streamoff at) {
  std::vector<std::string> lines;
  // Earlier reading may have left the stream in a failed state, in which seekg would not move it.
  in_.clear();
  in_.seekg(at);
  std::string line;
  while (std::getline(in_, line) && line.rfind("SOMA\t", 0) != 0) lines.push_back(line);
  if (lines.empty()) throw UndoError("O arquivo " + name_ + " mudou enquanto era lido");
  return lines;
}

// A row with its LINHA block is read from there, as changes; without one it is read from its ANTES
// block, as rows that stood before. An index past the last row makes at() throw std::out_of_range.
RowBlock UndoFileReader::block(std::size_t i) {
  const RowBlocks& r = rows_.at(i);
  RowBlock b;
  const std::vector<std::string> lines = blockLines(r.changes >= 0 ? r.changes : r.stood);
  std::tie(b.number, b.code) = rowOfLine(splitTabs(lines.front()));
  b.unfinished = r.changes < 0;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    const std::vector<std::string> f = splitTabs(lines[k]);
    if (b.unfinished)
      b.stood.push_back(parseStood(f));
    else
      b.changes.push_back(parseChange(f));
  }
  return b;
}

}  // namespace persist

/*
 * Saves the rows a batch run may change, writes them to a text file, reads that file back and puts
 * the rows into the database again. keepRows collects an UndoRecord before the run, readAgain
 * reads the same keys later, and compareRows lists what differs between the two. writeUndoFile and
 * readUndoFile are exact counterparts, so a change to the line format or the type letters has to
 * be made on both sides. A kept table holds keys as well as rows: a key without a row records that
 * there was none, and restoreRows relies on it.
 */
#include "batch/UndoFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "batch/ListFolder.h"
#include "batch/UndoStatements.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace batch {

namespace {

// The first line must equal this text exactly, so a changed number here makes files written before
// unreadable.
constexpr const char* kHeader = "PRELVANTO-DESFAZER 1";
// 512 shifted by 20 bits is 536870912 bytes, or 512 MiB; readUndoFile checks it before it opens
// the file.
constexpr std::uintmax_t kMaxSize = 512ull << 20;

// Says how a table is restored and by which column its rows are found.
struct KnownTable {
  const char* table;
  const char* key;
  bool replace;  // delete the kept keys' rows, insert the kept rows
};
// The tables that may be read again or restored. Names from a file are compared with this list, so
// a table missing here is refused, and the SQL of the restore is built from these texts.
constexpr KnownTable kKnownTables[] = {
    {"PRODUTOS", "CODIGO", false},
    {"TABELA", "CODIGO", true},
    {"CALCULO", "CODIGO", true},
    {"N_PROMOCAO", "PRODUTO", true},
};

const KnownTable* knownTable(const std::string& table) {
  for (const KnownTable& t : kKnownTables)
    if (table == t.table) return &t;
  return nullptr;
}

// Copies a field together with its type, so that the value can later be bound as the same type. A
// value of a type the file has no form for throws, which stops the saving instead of losing the
// column silently.
ColumnValue valueOf(const db::Field& f) {
  ColumnValue v;
  v.column = f.name();
  v.type = f.type_;
  v.isNull = f.isNull();
  if (v.isNull) return v;
  switch (f.type_) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: v.i = f.i_; break;
    case db::Field::Type::Double: v.d = f.asDouble(); break;
    case db::Field::Type::String: v.s = f.s_; break;
    case db::Field::Type::Date:
    case db::Field::Type::DateTime:
    case db::Field::Type::Time: v.t = f.t_; break;
    case db::Field::Type::Other:
      throw UndoFileError("A coluna " + f.name() + " tem um tipo que o arquivo de desfazer não guarda");
  }
  return v;
}

// The counterpart of valueOf. Nulls are bound before the type is looked at, and a Time travels as
// a full date and time, the form in which it was kept.
void bind(db::Param& p, const ColumnValue& v) {
  if (v.isNull) {
    p.setNull();
    return;
  }
  switch (v.type) {
    case db::Field::Type::Int: p.setInt(v.i); break;
    case db::Field::Type::Bool: p.setBool(v.i != 0); break;
    case db::Field::Type::Double: p.setDouble(v.d); break;
    case db::Field::Type::String: p.setString(v.s); break;
    case db::Field::Type::Date: p.setDate(v.t.date); break;
    case db::Field::Type::DateTime:
    case db::Field::Type::Time: p.setDateTime(v.t); break;
    case db::Field::Type::Other: p.setNull(); break;
  }
}

// Every row of the open query into `into`, keyed by the column `chave`.
void readRows(db::Query& q, const std::string& key, KeptTable& into) {
  // The query must already be open. Rows are added to what `into` holds, so several queries can
  // fill one table.
  for (; !q.eof(); q.next()) {
    KeptRow line;
    line.key = q.field(key).asInt();
    for (int i = 0; i < q.fieldCount(); ++i) line.columns.push_back(valueOf(q.field(i)));
    into.rows.push_back(std::move(line));
  }
}

// Runs one query per key. A key with no row adds nothing to t.rows but stays in t.keys, which is
// how "there was no row" is recorded.
void readByKeys(db::Query& q, KeptTable& t) {
  q.setSql(rowsByKey(t.table, t.key));
  for (long long k : t.keys) {
    q.param("chave").setInt(k);
    q.open();
    readRows(q, t.key, t);
    q.close();
  }
}

template <class T>
void dropRepeats(std::vector<T>& v) {
  std::set<T> seen;
  // insert() reports false for a value already seen, so the first of each stays and the order is
  // kept: 5, 3, 5 becomes 5, 3. The set is captured by reference because remove_if may copy the
  // function.
  v.erase(std::remove_if(v.begin(), v.end(), [&](const T& x) { return !seen.insert(x).second; }), v.end());
}

// Escaping of one value in a line.
std::string escape(const std::string& s) {
  // Tabs separate the fields and line feeds end the lines of the file, so neither may appear raw
  // inside a value. The backslash is doubled so that unescape can tell a real one from an escape.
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
    // Steps onto the character after the backslash; a backslash at the very end has none and is
    // refused.
    if (++i >= s.size()) throw UndoFileError("escape incompleto");
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: throw UndoFileError("escape desconhecido");
    }
  }
  return out;
}

// The result has at least one field, even for an empty line, so readUndoFile can look at the first
// without a check. Empty fields are kept: a line ending in a tab gives an empty last field.
std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

std::string dateTimeText(const platform::DateTime& t) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second, t.millisecond);
  return b;
}

platform::DateTime parseDateTime(const std::string& s) {
  platform::DateTime t;
  char rest = 0;
  // The last %c is there to catch trailing text: a clean value fills exactly 7 fields, while one
  // more character makes it 8 and is refused. The ranges are tested afterwards because %2d would
  // also take 99.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &t.date.year, &t.date.month, &t.date.day, &t.hour,
                  &t.minute, &t.second, &t.millisecond, &rest) != 7 ||
      !t.date.valid() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    throw UndoFileError("data inválida");
  return t;
}

long long parseInteger(const std::string& s) {
  if (s.empty()) throw UndoFileError("número vazio");
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old value has to be
  // removed first. Text left after the digits, as in "12x", is caught by *end.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end) throw UndoFileError("número inválido");
  return v;
}

// These letters are part of the file format; decode reads the same ones.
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

// One column becomes name, equals sign, type letter and value: CODIGO with the integer 42 is
// "CODIGO=I:42", and a null is "CODIGO=IN". The colon keeps a null apart from the text "N", which
// is written as "S:N".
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
    default: return out + dateTimeText(v.t);
  }
}

ColumnValue decode(const std::string& fieldText) {
  const std::size_t equals = fieldText.find('=');
  // The type letter must exist after the equals sign: "A=" has length 2 and the sign at 1, so 3 >
  // 2 refuses it. The first equals sign is the one that counts, so later ones belong to the value.
  if (equals == std::string::npos || equals + 2 > fieldText.size()) throw UndoFileError("coluna sem valor");
  ColumnValue v;
  v.column = unescape(fieldText.substr(0, equals));
  const char type = fieldText[equals + 1];
  const std::string rest = fieldText.substr(equals + 2);
  switch (type) {
    case 'I': v.type = db::Field::Type::Int; break;
    case 'D': v.type = db::Field::Type::Double; break;
    case 'S': v.type = db::Field::Type::String; break;
    case 'A': v.type = db::Field::Type::Date; break;
    case 'T': v.type = db::Field::Type::DateTime; break;
    case 'H': v.type = db::Field::Type::Time; break;
    case 'B': v.type = db::Field::Type::Bool; break;
    default: throw UndoFileError("tipo de coluna desconhecido");
  }
  // A null keeps its type but no value; isNull is set to false only further down.
  if (rest == "N") return v;
  if (rest.empty() || rest[0] != ':') throw UndoFileError("valor inválido");
  const std::string text = rest.substr(1);
  v.isNull = false;
  switch (v.type) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: v.i = parseInteger(text); break;
    case db::Field::Type::Double: {
      char* end = nullptr;
      v.d = std::strtod(text.c_str(), &end);
      // strtod on an empty text also leaves *end at zero, so emptiness needs its own test.
      if (text.empty() || *end) throw UndoFileError("número inválido");
      break;
    }
    case db::Field::Type::String: v.s = unescape(text); break;
    default: v.t = parseDateTime(text);
  }
  return v;
}

// The column names of a table in the database at hand.
std::set<std::string> tableColumns(db::Query& q, const std::string& table) {
  // Firebird stores these names padded with blanks; without TRIM they would not match the column
  // names kept in the rows.
  q.setSql("SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela");
  q.param("tabela").setString(table);
  q.open();
  std::set<std::string> out;
  for (; !q.eof(); q.next()) out.insert(q.field("NOME").asString());
  q.close();
  return out;
}

}  // namespace

// For showing to people, not for the file: a double gets 15 digits here, while encode writes it
// exactly.
std::string ColumnValue::text() const {
  if (isNull) return "null";
  switch (type) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: return std::to_string(i);
    case db::Field::Type::Double: {
      char b[64];
      std::snprintf(b, sizeof b, "%.15g", d);
      return b;
    }
    case db::Field::Type::String: return s;
    case db::Field::Type::Date: return t.date.toShortString();
    default: return t.toString();
  }
}

// Reads in one transaction what has to be kept for the listed codes. Each code leads to its
// reference, each reference to its group of products, and the codes of both become the keys for
// the other tables. The store is not filled in here.
UndoRecord keepRows(db::Database& database, const std::vector<long long>& codes) {
  UndoRecord d;
  d.database = database.databaseName();
  d.when = platform::DateTime::now();
  db::Transaction t(database);
  db::Query q(t);
  t.start();

  std::vector<long long> references;
  q.setSql(kReferenceOfCode);
  std::vector<long long> listed = codes;
  dropRepeats(listed);
  for (long long c : listed) {
    q.param("codigo").setInt(c);
    q.open();
    // A code without a product gives no reference, but it stays in `listed` and so among the keys.
    if (!q.eof()) references.push_back(q.field("CODIGO_REFERENCIA").asInt());
    q.close();
  }
  // Several listed codes can share one reference; without this their group would be read and kept
  // more than once.
  dropRepeats(references);

  KeptTable products{"PRODUTOS", "CODIGO", {}, {}};
  q.setSql(kProductsOfReference);
  for (long long r : references) {
    q.param("referencia").setInt(r);
    q.open();
    readRows(q, "CODIGO", products);
    q.close();
  }
  // Listed codes come first, then those of their groups. With 10 listed and a group of 10, 11 and
  // 12, the keys are 10, 11, 12.
  std::vector<long long> keys = listed;
  for (const KeptRow& l : products.rows) keys.push_back(l.key);
  dropRepeats(keys);
  // A listed code outside its reference's group (a broken reference) is
  // kept by itself.
  std::set<long long> readCodes;
  for (const KeptRow& l : products.rows) readCodes.insert(l.key);
  products.keys = keys;
  q.setSql("SELECT * FROM PRODUTOS WHERE CODIGO = :chave");
  for (long long c : listed) {
    // Codes already read with their group are skipped, so that no product is kept twice.
    if (readCodes.count(c)) continue;
    q.param("chave").setInt(c);
    q.open();
    readRows(q, "CODIGO", products);
    q.close();
  }
  d.tables.push_back(std::move(products));

  KeptTable table{"TABELA", "CODIGO", keys, {}};
  readByKeys(q, table);
  // These rows are chosen by their own query and not by the listed codes, so they are read apart
  // and merged below.
  q.setSql(kPurgedTableRows);
  q.open();
  KeptTable purged{"TABELA", "CODIGO", {}, {}};
  readRows(q, "CODIGO", purged);
  q.close();
  std::set<long long> alreadyKept(keys.begin(), keys.end());
  for (KeptRow& l : purged.rows) {
    // Rows under these keys were already read by readByKeys. Adding them again would make the
    // restore insert them twice.
    if (alreadyKept.count(l.key)) continue;
    // The key is added with the row, because the restore deletes by key before it inserts.
    table.keys.push_back(l.key);
    table.rows.push_back(std::move(l));
  }
  d.tables.push_back(std::move(table));

  KeptTable records{"CALCULO", "CODIGO", keys, {}};
  readByKeys(q, records);
  d.tables.push_back(std::move(records));
  KeptTable flags{"N_PROMOCAO", "PRODUTO", keys, {}};
  readByKeys(q, flags);
  d.tables.push_back(std::move(flags));
  t.commit();
  return d;
}

// Takes its keys from `before` and does not work out the groups again, so both records cover the
// same keys even if the run changed the references.
UndoRecord readAgain(db::Database& database, const UndoRecord& before) {
  UndoRecord d;
  d.store = before.store;
  d.database = database.databaseName();
  d.when = platform::DateTime::now();
  db::Transaction t(database);
  db::Query q(t);
  t.start();
  for (const KeptTable& a : before.tables) {
    if (!knownTable(a.table)) throw UndoFileError("Tabela desconhecida: " + a.table);
    KeptTable n{a.table, knownTable(a.table)->key, a.keys, {}};
    readByKeys(q, n);
    d.tables.push_back(std::move(n));
  }
  t.commit();
  return d;
}

void writeUndoFile(const std::filesystem::path& file, const UndoRecord& d) {
  std::ostringstream out;
  out << kHeader << "\n";
  out << "LOJA\t" << escape(d.store) << "\n";
  out << "BANCO\t" << escape(d.database) << "\n";
  out << "DATA\t" << dateTimeText(d.when) << "\n";
  for (const KeptTable& t : d.tables) {
    // The two counts let the reader notice lost lines within a table, which the end mark alone
    // would not show.
    out << "TABELA\t" << t.table << "\t" << t.key << "\t" << t.keys.size() << "\t" << t.rows.size() << "\n";
    for (long long k : t.keys) out << "CHAVE\t" << k << "\n";
    for (const KeptRow& l : t.rows) {
      out << "LINHA\t" << l.key;
      for (const ColumnValue& v : l.columns) out << "\t" << encode(v);
      out << "\n";
    }
  }
  // The closing line; a file without it is taken as cut short.
  out << "FIM\n";
  const std::string text = out.str();

  // The text goes to a neighbouring temporary file and is renamed only when complete, so a failed
  // write does not leave half a file under the final name.
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  {
    std::ofstream f(temporary, std::ios::binary | std::ios::trunc);
    f.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushed before the test, since a full disk may show only when the buffer is written out. The
    // block then closes the file before the rename.
    f.flush();
    if (!f) throw UndoFileError("Não foi possível gravar o arquivo de desfazer " + file.string());
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw UndoFileError("Não foi possível gravar o arquivo de desfazer " + file.string() + ": " + ec.message());
  }
}

// Reads the file line by line and accepts only what writeUndoFile produces. An unknown line, a
// wrong count, text after the end or a missing end throws, so a caller never gets a partial
// record.
UndoRecord readUndoFile(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) throw UndoFileError("Não foi possível abrir o arquivo de desfazer " + name + ": " + ec.message());
  if (size > kMaxSize) throw UndoFileError("O arquivo " + name + " é grande demais para um arquivo de desfazer");
  std::ifstream f(file, std::ios::binary);
  if (!f) throw UndoFileError("Não foi possível abrir o arquivo de desfazer " + name);

  UndoRecord d;
  int lineNumber = 0;
  std::string line;
  // Builds the exception without throwing it. The line number is captured by reference, so the
  // message names the line being read at that moment.
  auto invalid = [&](const std::string& reason) {
    return UndoFileError("O arquivo " + name + " não é um arquivo de desfazer válido (linha " +
                         std::to_string(lineNumber) + ": " + reason + ")");
  };
  auto nextLine = [&]() -> bool {
    if (!std::getline(f, line)) return false;
    ++lineNumber;
    return true;
  };
  if (!nextLine() || line != kHeader) throw invalid("cabeçalho ausente");
  bool end = false;
  KeptTable* current = nullptr;
  std::size_t expectedKeys = 0, expectedRows = 0;
  // Compares the lines read with the counts announced for the table. It runs when the next table
  // starts and at the end mark, so the last table is checked too.
  auto closeTable = [&] {
    if (current && (current->keys.size() != expectedKeys || current->rows.size() != expectedRows))
      throw invalid("tabela " + current->table + " incompleta");
  };
  try {
    while (nextLine()) {
      if (end) throw invalid("texto depois do fim");
      const std::vector<std::string> c = splitFields(line);
      if (c[0] == "FIM" && c.size() == 1) {
        closeTable();
        end = true;
      } else if (c[0] == "LOJA" && c.size() == 2) {
        d.store = unescape(c[1]);
      } else if (c[0] == "BANCO" && c.size() == 2) {
        d.database = unescape(c[1]);
      } else if (c[0] == "DATA" && c.size() == 2) {
        d.when = parseDateTime(c[1]);
      } else if (c[0] == "TABELA" && c.size() == 5) {
        closeTable();
        const KnownTable* k = knownTable(c[1]);
        if (!k || c[2] != k->key) throw invalid("tabela desconhecida " + c[1]);
        d.tables.push_back({k->table, k->key, {}, {}});
        // This pointer is good only until the next push_back, which may move the tables. It is set
        // anew right after each one, and closeTable uses the old one before.
        current = &d.tables.back();
        expectedKeys = static_cast<std::size_t>(parseInteger(c[3]));
        expectedRows = static_cast<std::size_t>(parseInteger(c[4]));
      } else if (c[0] == "CHAVE" && c.size() == 2 && current) {
        current->keys.push_back(parseInteger(c[1]));
      } else if (c[0] == "LINHA" && c.size() >= 2 && current) {
        KeptRow l;
        l.key = parseInteger(c[1]);
        for (std::size_t i = 2; i < c.size(); ++i) l.columns.push_back(decode(c[i]));
        current->rows.push_back(std::move(l));
      } else {
        throw invalid("linha desconhecida");
      }
    }
  } catch (const UndoFileError& e) {
    const std::string m = e.what();
    // Errors made by invalid() already carry the file and line and go on unchanged. Those from the
    // small parsers hold only a reason, such as "número vazio", and are wrapped here.
    if (m.rfind("O arquivo ", 0) == 0) throw;
    throw invalid(m);
  }
  if (!end) throw invalid("o arquivo termina antes do fim (truncado)");
  return d;
}

// Puts the kept rows of the tables back in one transaction, in the order of the record. Any
// failure leaves through the catch below without reaching the commit, so tables already handled
// are not committed alone.
void restoreRows(db::Database& database, const UndoRecord& d) {
  db::Transaction t(database);
  db::Query q(t);
  t.start();
  try {
    for (const KeptTable& kept : d.tables) {
      const KnownTable* k = knownTable(kept.table);
      if (!k || kept.key != k->key) throw UndoFileError("Tabela desconhecida: " + kept.table);
      // Column names can't be bound as parameters and are joined into the SQL below, so each one
      // must first be found in the table as it is now. This is checked before anything in this
      // table is changed.
      const std::set<std::string> existing = tableColumns(q, k->table);
      for (const KeptRow& l : kept.rows)
        for (const ColumnValue& v : l.columns)
          if (!existing.count(v.column))
            throw UndoFileError("A tabela " + kept.table + " não tem a coluna " + v.column);
      // Products are updated in place, not deleted and inserted. A product that no longer exists
      // is therefore not created again.
      if (!k->replace) {
        for (const KeptRow& l : kept.rows) {
          std::string sql = std::string("UPDATE ") + k->table + " SET ";
          int n = 0;
          for (const ColumnValue& v : l.columns) {
            if (v.column == k->key) continue;
            // Parameters are numbered without the key column: CODIGO, NOME, TIPO gives "NOME =
            // :v0, TIPO = :v1".
            sql += (n ? ", " : "") + v.column + " = :v" + std::to_string(n);
            ++n;
          }
          if (n == 0) continue;
          q.setSql(sql + " WHERE " + k->key + " = :chave");
          // Counts again from zero for the binding; this pass must skip the same key column or the
          // values would land in the wrong parameters.
          n = 0;
          for (const ColumnValue& v : l.columns)
            if (v.column != k->key) bind(q.param("v" + std::to_string(n++)), v);
          q.param("chave").setInt(l.key);
          q.execute();
        }
        continue;
      }
      // Deletes under each kept key, including those without a kept row, so that rows added since
      // then disappear as well.
      q.setSql(std::string("DELETE FROM ") + k->table + " WHERE " + k->key + " = :chave");
      for (long long key : kept.keys) {
        q.param("chave").setInt(key);
        q.execute();
      }
      for (const KeptRow& l : kept.rows) {
        std::string columns, values;
        for (std::size_t i = 0; i < l.columns.size(); ++i) {
          columns += (i ? ", " : "") + l.columns[i].column;
          values += (i ? ", :v" : ":v") + std::to_string(i);
        }
        // Here the key column is among the values, so the numbers follow the columns directly:
        // three columns give :v0, :v1, :v2.
        q.setSql(std::string("INSERT INTO ") + k->table + " (" + columns + ") VALUES (" + values + ")");
        for (std::size_t i = 0; i < l.columns.size(); ++i) bind(q.param("v" + std::to_string(i)), l.columns[i]);
        q.execute();
      }
    }
    t.commit();
  } catch (...) {
    t.abandon();
    throw;
  }
}

// Goes through the keys of `before`, so rows of other keys in `after` do not appear. A row found
// on one side only gives one change per column, with "(sem linha)" for the other side.
std::vector<Change> compareRows(const UndoRecord& before, const UndoRecord& after) {
  std::vector<Change> out;
  for (const KeptTable& a : before.tables) {
    const KeptTable* b = nullptr;
    for (const KeptTable& x : after.tables)
      if (x.table == a.table) b = &x;
    std::map<long long, const KeptRow*> la, lb;
    for (const KeptRow& l : a.rows) la[l.key] = &l;
    if (b)
      for (const KeptRow& l : b->rows) lb[l.key] = &l;
    for (long long k : a.keys) {
      const KeptRow* x = la.count(k) ? la[k] : nullptr;
      const KeptRow* y = lb.count(k) ? lb[k] : nullptr;
      if (!x && !y) continue;
      if (!x) {
        for (const ColumnValue& v : y->columns) out.push_back({a.table, k, v.column, "(sem linha)", v.text()});
        continue;
      }
      if (!y) {
        for (const ColumnValue& v : x->columns) out.push_back({a.table, k, v.column, v.text(), "(sem linha)"});
        continue;
      }
      for (const ColumnValue& va : x->columns) {
        const auto vb = std::find_if(y->columns.begin(), y->columns.end(),
                                     [&](const ColumnValue& v) { return v.column == va.column; });
        // Columns are matched by name, not by place. One that `after` lacks is passed over and not
        // reported as a change.
        if (vb == y->columns.end() || *vb == va) continue;
        out.push_back({a.table, k, va.column, va.text(), vb->text()});
      }
    }
  }
  return out;
}

std::string newUndoFileName(const std::string& store) {
  const platform::DateTime t = platform::DateTime::now();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second);
  std::string cleanStore;
  // Other characters become underscores so that the store can't bring in a path separator: "A/1"
  // turns into "A_1". The cast is needed because isalnum is undefined for negative char values.
  for (char c : store) cleanStore += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string base = pastaListas() + "Desfazer-" + cleanStore + "-" + stamp;
  std::string name = base + ".txt";
  // Two files for one store within the same second would get the same name; the later ones end in
  // -2, -3 and so on.
  for (int n = 2; std::filesystem::exists(name); ++n) name = base + "-" + std::to_string(n) + ".txt";
  return name;
}

}  // namespace batch

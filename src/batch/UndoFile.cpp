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

constexpr const char* kCabecalho = "PRELVANTO-DESFAZER 1";
constexpr std::uintmax_t kTamanhoMaximo = 512ull << 20;

struct TabelaConhecida {
  const char* tabela;
  const char* chave;
  bool substituir;  // delete the kept keys' rows, insert the kept rows
};
constexpr TabelaConhecida kTabelas[] = {
    {"PRODUTOS", "CODIGO", false},
    {"TABELA", "CODIGO", true},
    {"CALCULO", "CODIGO", true},
    {"N_PROMOCAO", "PRODUTO", true},
};

const TabelaConhecida* conhecida(const std::string& tabela) {
  for (const TabelaConhecida& t : kTabelas)
    if (tabela == t.tabela) return &t;
  return nullptr;
}

ValorColuna valorDe(const db::Field& f) {
  ValorColuna v;
  v.coluna = f.name();
  v.tipo = f.type_;
  v.nulo = f.isNull();
  if (v.nulo) return v;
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

void vincular(db::Param& p, const ValorColuna& v) {
  if (v.nulo) {
    p.setNull();
    return;
  }
  switch (v.tipo) {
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
void lerLinhas(db::Query& q, const std::string& chave, TabelaGuardada& into) {
  for (; !q.eof(); q.next()) {
    LinhaGuardada linha;
    linha.chave = q.field(chave).asInt();
    for (int i = 0; i < q.fieldCount(); ++i) linha.colunas.push_back(valorDe(q.field(i)));
    into.linhas.push_back(std::move(linha));
  }
}

void lerPorChaves(db::Query& q, TabelaGuardada& t) {
  q.setSql(linhasPorChave(t.tabela, t.chave));
  for (long long k : t.chaves) {
    q.param("chave").setInt(k);
    q.open();
    lerLinhas(q, t.chave, t);
    q.close();
  }
}

template <class T>
void semRepetidos(std::vector<T>& v) {
  std::set<T> vistos;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const T& x) { return !vistos.insert(x).second; }), v.end());
}

// Escaping of one value in a line.
std::string escapar(const std::string& s) {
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

std::string desescapar(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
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

std::vector<std::string> campos(const std::string& linha) {
  std::vector<std::string> out;
  std::size_t inicio = 0;
  for (;;) {
    const std::size_t tab = linha.find('\t', inicio);
    out.push_back(linha.substr(inicio, tab == std::string::npos ? std::string::npos : tab - inicio));
    if (tab == std::string::npos) return out;
    inicio = tab + 1;
  }
}

std::string dataHora(const platform::DateTime& t) {
  char b[40];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second, t.millisecond);
  return b;
}

platform::DateTime lerDataHora(const std::string& s) {
  platform::DateTime t;
  char resto = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d.%3d%c", &t.date.year, &t.date.month, &t.date.day, &t.hour,
                  &t.minute, &t.second, &t.millisecond, &resto) != 7 ||
      !t.date.valid() || t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 ||
      t.second > 59 || t.millisecond < 0 || t.millisecond > 999)
    throw UndoFileError("data inválida");
  return t;
}

long long lerInteiro(const std::string& s) {
  if (s.empty()) throw UndoFileError("número vazio");
  char* fim = nullptr;
  errno = 0;
  const long long v = std::strtoll(s.c_str(), &fim, 10);
  if (errno || *fim) throw UndoFileError("número inválido");
  return v;
}

char letraDoTipo(db::Field::Type t) {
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

std::string codificar(const ValorColuna& v) {
  std::string out = escapar(v.coluna) + "=" + letraDoTipo(v.tipo);
  if (v.nulo) return out + "N";
  out += ':';
  switch (v.tipo) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: return out + std::to_string(v.i);
    case db::Field::Type::Double: {
      char b[64];
      std::snprintf(b, sizeof b, "%a", v.d);  // exact: hexadecimal mantissa
      return out + b;
    }
    case db::Field::Type::String: return out + escapar(v.s);
    default: return out + dataHora(v.t);
  }
}

ValorColuna decodificar(const std::string& campo) {
  const std::size_t igual = campo.find('=');
  if (igual == std::string::npos || igual + 2 > campo.size()) throw UndoFileError("coluna sem valor");
  ValorColuna v;
  v.coluna = desescapar(campo.substr(0, igual));
  const char tipo = campo[igual + 1];
  const std::string resto = campo.substr(igual + 2);
  switch (tipo) {
    case 'I': v.tipo = db::Field::Type::Int; break;
    case 'D': v.tipo = db::Field::Type::Double; break;
    case 'S': v.tipo = db::Field::Type::String; break;
    case 'A': v.tipo = db::Field::Type::Date; break;
    case 'T': v.tipo = db::Field::Type::DateTime; break;
    case 'H': v.tipo = db::Field::Type::Time; break;
    case 'B': v.tipo = db::Field::Type::Bool; break;
    default: throw UndoFileError("tipo de coluna desconhecido");
  }
  if (resto == "N") return v;
  if (resto.empty() || resto[0] != ':') throw UndoFileError("valor inválido");
  const std::string texto = resto.substr(1);
  v.nulo = false;
  switch (v.tipo) {
    case db::Field::Type::Int:
    case db::Field::Type::Bool: v.i = lerInteiro(texto); break;
    case db::Field::Type::Double: {
      char* fim = nullptr;
      v.d = std::strtod(texto.c_str(), &fim);
      if (texto.empty() || *fim) throw UndoFileError("número inválido");
      break;
    }
    case db::Field::Type::String: v.s = desescapar(texto); break;
    default: v.t = lerDataHora(texto);
  }
  return v;
}

// The column names of a table in the database at hand.
std::set<std::string> colunasDaTabela(db::Query& q, const std::string& tabela) {
  q.setSql("SELECT TRIM(RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = :tabela");
  q.param("tabela").setString(tabela);
  q.open();
  std::set<std::string> out;
  for (; !q.eof(); q.next()) out.insert(q.field("NOME").asString());
  q.close();
  return out;
}

}  // namespace

std::string ValorColuna::texto() const {
  if (nulo) return "null";
  switch (tipo) {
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

Desfazer Guardar(db::Database& banco, const std::vector<long long>& codigos) {
  Desfazer d;
  d.banco = banco.databaseName();
  d.quando = platform::DateTime::now();
  db::Transaction t(banco);
  db::Query q(t);
  t.start();

  std::vector<long long> referencias;
  q.setSql(kReferenciaDoCodigo);
  std::vector<long long> lista = codigos;
  semRepetidos(lista);
  for (long long c : lista) {
    q.param("codigo").setInt(c);
    q.open();
    if (!q.eof()) referencias.push_back(q.field("CODIGO_REFERENCIA").asInt());
    q.close();
  }
  semRepetidos(referencias);

  TabelaGuardada produtos{"PRODUTOS", "CODIGO", {}, {}};
  q.setSql(kProdutosDaReferencia);
  for (long long r : referencias) {
    q.param("referencia").setInt(r);
    q.open();
    lerLinhas(q, "CODIGO", produtos);
    q.close();
  }
  std::vector<long long> chaves = lista;
  for (const LinhaGuardada& l : produtos.linhas) chaves.push_back(l.chave);
  semRepetidos(chaves);
  // A listed code outside its reference's group (a broken reference) is
  // kept by itself.
  std::set<long long> lidos;
  for (const LinhaGuardada& l : produtos.linhas) lidos.insert(l.chave);
  produtos.chaves = chaves;
  q.setSql("SELECT * FROM PRODUTOS WHERE CODIGO = :chave");
  for (long long c : lista) {
    if (lidos.count(c)) continue;
    q.param("chave").setInt(c);
    q.open();
    lerLinhas(q, "CODIGO", produtos);
    q.close();
  }
  d.tabelas.push_back(std::move(produtos));

  TabelaGuardada tabela{"TABELA", "CODIGO", chaves, {}};
  lerPorChaves(q, tabela);
  q.setSql(kTabelaPurgada);
  q.open();
  TabelaGuardada purgadas{"TABELA", "CODIGO", {}, {}};
  lerLinhas(q, "CODIGO", purgadas);
  q.close();
  std::set<long long> jaGuardadas(chaves.begin(), chaves.end());
  for (LinhaGuardada& l : purgadas.linhas) {
    if (jaGuardadas.count(l.chave)) continue;
    tabela.chaves.push_back(l.chave);
    tabela.linhas.push_back(std::move(l));
  }
  d.tabelas.push_back(std::move(tabela));

  TabelaGuardada calculo{"CALCULO", "CODIGO", chaves, {}};
  lerPorChaves(q, calculo);
  d.tabelas.push_back(std::move(calculo));
  TabelaGuardada flags{"N_PROMOCAO", "PRODUTO", chaves, {}};
  lerPorChaves(q, flags);
  d.tabelas.push_back(std::move(flags));
  t.commit();
  return d;
}

Desfazer GuardarDeNovo(db::Database& banco, const Desfazer& antes) {
  Desfazer d;
  d.loja = antes.loja;
  d.banco = banco.databaseName();
  d.quando = platform::DateTime::now();
  db::Transaction t(banco);
  db::Query q(t);
  t.start();
  for (const TabelaGuardada& a : antes.tabelas) {
    if (!conhecida(a.tabela)) throw UndoFileError("Tabela desconhecida: " + a.tabela);
    TabelaGuardada n{a.tabela, conhecida(a.tabela)->chave, a.chaves, {}};
    lerPorChaves(q, n);
    d.tabelas.push_back(std::move(n));
  }
  t.commit();
  return d;
}

void GravarDesfazer(const std::filesystem::path& arquivo, const Desfazer& d) {
  std::ostringstream out;
  out << kCabecalho << "\n";
  out << "LOJA\t" << escapar(d.loja) << "\n";
  out << "BANCO\t" << escapar(d.banco) << "\n";
  out << "DATA\t" << dataHora(d.quando) << "\n";
  for (const TabelaGuardada& t : d.tabelas) {
    out << "TABELA\t" << t.tabela << "\t" << t.chave << "\t" << t.chaves.size() << "\t" << t.linhas.size() << "\n";
    for (long long k : t.chaves) out << "CHAVE\t" << k << "\n";
    for (const LinhaGuardada& l : t.linhas) {
      out << "LINHA\t" << l.chave;
      for (const ValorColuna& v : l.colunas) out << "\t" << codificar(v);
      out << "\n";
    }
  }
  out << "FIM\n";
  const std::string texto = out.str();

  std::filesystem::path temporario = arquivo;
  temporario += ".tmp";
  {
    std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
    f.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    f.flush();
    if (!f) throw UndoFileError("Não foi possível gravar o arquivo de desfazer " + arquivo.string());
  }
  std::error_code ec;
  std::filesystem::rename(temporario, arquivo, ec);
  if (ec) {
    std::filesystem::remove(temporario, ec);
    throw UndoFileError("Não foi possível gravar o arquivo de desfazer " + arquivo.string() + ": " + ec.message());
  }
}

Desfazer LerDesfazer(const std::filesystem::path& arquivo) {
  const std::string nome = arquivo.string();
  std::error_code ec;
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) throw UndoFileError("Não foi possível abrir o arquivo de desfazer " + nome + ": " + ec.message());
  if (tamanho > kTamanhoMaximo) throw UndoFileError("O arquivo " + nome + " é grande demais para um arquivo de desfazer");
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw UndoFileError("Não foi possível abrir o arquivo de desfazer " + nome);

  Desfazer d;
  int numero = 0;
  std::string linha;
  auto erro = [&](const std::string& motivo) {
    return UndoFileError("O arquivo " + nome + " não é um arquivo de desfazer válido (linha " +
                         std::to_string(numero) + ": " + motivo + ")");
  };
  auto proxima = [&]() -> bool {
    if (!std::getline(f, linha)) return false;
    ++numero;
    return true;
  };
  if (!proxima() || linha != kCabecalho) throw erro("cabeçalho ausente");
  bool fim = false;
  TabelaGuardada* atual = nullptr;
  std::size_t esperadasChaves = 0, esperadasLinhas = 0;
  auto fecharTabela = [&] {
    if (atual && (atual->chaves.size() != esperadasChaves || atual->linhas.size() != esperadasLinhas))
      throw erro("tabela " + atual->tabela + " incompleta");
  };
  try {
    while (proxima()) {
      if (fim) throw erro("texto depois do fim");
      const std::vector<std::string> c = campos(linha);
      if (c[0] == "FIM" && c.size() == 1) {
        fecharTabela();
        fim = true;
      } else if (c[0] == "LOJA" && c.size() == 2) {
        d.loja = desescapar(c[1]);
      } else if (c[0] == "BANCO" && c.size() == 2) {
        d.banco = desescapar(c[1]);
      } else if (c[0] == "DATA" && c.size() == 2) {
        d.quando = lerDataHora(c[1]);
      } else if (c[0] == "TABELA" && c.size() == 5) {
        fecharTabela();
        const TabelaConhecida* k = conhecida(c[1]);
        if (!k || c[2] != k->chave) throw erro("tabela desconhecida " + c[1]);
        d.tabelas.push_back({k->tabela, k->chave, {}, {}});
        atual = &d.tabelas.back();
        esperadasChaves = static_cast<std::size_t>(lerInteiro(c[3]));
        esperadasLinhas = static_cast<std::size_t>(lerInteiro(c[4]));
      } else if (c[0] == "CHAVE" && c.size() == 2 && atual) {
        atual->chaves.push_back(lerInteiro(c[1]));
      } else if (c[0] == "LINHA" && c.size() >= 2 && atual) {
        LinhaGuardada l;
        l.chave = lerInteiro(c[1]);
        for (std::size_t i = 2; i < c.size(); ++i) l.colunas.push_back(decodificar(c[i]));
        atual->linhas.push_back(std::move(l));
      } else {
        throw erro("linha desconhecida");
      }
    }
  } catch (const UndoFileError& e) {
    const std::string m = e.what();
    if (m.rfind("O arquivo ", 0) == 0) throw;
    throw erro(m);
  }
  if (!fim) throw erro("o arquivo termina antes do fim (truncado)");
  return d;
}

void Restaurar(db::Database& banco, const Desfazer& d) {
  db::Transaction t(banco);
  db::Query q(t);
  t.start();
  try {
    for (const TabelaGuardada& tg : d.tabelas) {
      const TabelaConhecida* k = conhecida(tg.tabela);
      if (!k || tg.chave != k->chave) throw UndoFileError("Tabela desconhecida: " + tg.tabela);
      const std::set<std::string> existentes = colunasDaTabela(q, k->tabela);
      for (const LinhaGuardada& l : tg.linhas)
        for (const ValorColuna& v : l.colunas)
          if (!existentes.count(v.coluna))
            throw UndoFileError("A tabela " + tg.tabela + " não tem a coluna " + v.coluna);
      if (!k->substituir) {
        for (const LinhaGuardada& l : tg.linhas) {
          std::string sql = std::string("UPDATE ") + k->tabela + " SET ";
          int n = 0;
          for (const ValorColuna& v : l.colunas) {
            if (v.coluna == k->chave) continue;
            sql += (n ? ", " : "") + v.coluna + " = :v" + std::to_string(n);
            ++n;
          }
          if (n == 0) continue;
          q.setSql(sql + " WHERE " + k->chave + " = :chave");
          n = 0;
          for (const ValorColuna& v : l.colunas)
            if (v.coluna != k->chave) vincular(q.param("v" + std::to_string(n++)), v);
          q.param("chave").setInt(l.chave);
          q.execute();
        }
        continue;
      }
      q.setSql(std::string("DELETE FROM ") + k->tabela + " WHERE " + k->chave + " = :chave");
      for (long long chave : tg.chaves) {
        q.param("chave").setInt(chave);
        q.execute();
      }
      for (const LinhaGuardada& l : tg.linhas) {
        std::string colunas, valores;
        for (std::size_t i = 0; i < l.colunas.size(); ++i) {
          colunas += (i ? ", " : "") + l.colunas[i].coluna;
          valores += (i ? ", :v" : ":v") + std::to_string(i);
        }
        q.setSql(std::string("INSERT INTO ") + k->tabela + " (" + colunas + ") VALUES (" + valores + ")");
        for (std::size_t i = 0; i < l.colunas.size(); ++i) vincular(q.param("v" + std::to_string(i)), l.colunas[i]);
        q.execute();
      }
    }
    t.commit();
  } catch (...) {
    t.abandon();
    throw;
  }
}

std::vector<Mudanca> Comparar(const Desfazer& antes, const Desfazer& depois) {
  std::vector<Mudanca> out;
  for (const TabelaGuardada& a : antes.tabelas) {
    const TabelaGuardada* b = nullptr;
    for (const TabelaGuardada& x : depois.tabelas)
      if (x.tabela == a.tabela) b = &x;
    std::map<long long, const LinhaGuardada*> la, lb;
    for (const LinhaGuardada& l : a.linhas) la[l.chave] = &l;
    if (b)
      for (const LinhaGuardada& l : b->linhas) lb[l.chave] = &l;
    for (long long k : a.chaves) {
      const LinhaGuardada* x = la.count(k) ? la[k] : nullptr;
      const LinhaGuardada* y = lb.count(k) ? lb[k] : nullptr;
      if (!x && !y) continue;
      if (!x) {
        for (const ValorColuna& v : y->colunas) out.push_back({a.tabela, k, v.coluna, "(sem linha)", v.texto()});
        continue;
      }
      if (!y) {
        for (const ValorColuna& v : x->colunas) out.push_back({a.tabela, k, v.coluna, v.texto(), "(sem linha)"});
        continue;
      }
      for (const ValorColuna& va : x->colunas) {
        const auto vb = std::find_if(y->colunas.begin(), y->colunas.end(),
                                     [&](const ValorColuna& v) { return v.coluna == va.coluna; });
        if (vb == y->colunas.end() || *vb == va) continue;
        out.push_back({a.tabela, k, va.coluna, va.texto(), vb->texto()});
      }
    }
  }
  return out;
}

std::string NovoArquivoDesfazer(const std::string& loja) {
  const platform::DateTime t = platform::DateTime::now();
  char carimbo[32];
  std::snprintf(carimbo, sizeof carimbo, "%04d%02d%02d-%02d%02d%02d", t.date.year, t.date.month, t.date.day, t.hour,
                t.minute, t.second);
  std::string limpa;
  for (char c : loja) limpa += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
  const std::string base = pastaListas() + "Desfazer-" + limpa + "-" + carimbo;
  std::string nome = base + ".txt";
  for (int n = 2; std::filesystem::exists(nome); ++n) nome = base + "-" + std::to_string(n) + ".txt";
  return nome;
}

}  // namespace batch

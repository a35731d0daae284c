#include "stores/AccessRights.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "platform/Utf8.h"
#include "stores/DatabaseSwitch.h"

namespace stores {

namespace {

constexpr const char* kSqlDireito = "select ID, VALOR from Propriedade where NOME = :NOME";

bool letraDoCodigo(char32_t c) {
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
  if (c == 0xAA || c == 0xB5 || c == 0xBA) return true;
  if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
  switch (c) {
    case 0x152: case 0x153: case 0x160: case 0x161: case 0x178: case 0x17D: case 0x17E: case 0x192:
      return true;
    default:
      return false;
  }
}

bool caractereDeNome(long c) {
  if (c < 0) return false;
  const auto ch = static_cast<char32_t>(c);
  return (ch >= U'0' && ch <= U'9') || ch == U'_' || letraDoCodigo(ch);
}

// The code point that ends just before byte `pos` (-1 at the start).
long anterior(std::string_view texto, size_t pos) {
  if (pos == 0) return -1;
  size_t inicio = pos - 1;
  while (inicio > 0 && pos - inicio < 4 && (static_cast<unsigned char>(texto[inicio]) & 0xC0) == 0x80) --inicio;
  size_t p = inicio;
  const long c = platform::decodeUtf8(texto, p);
  return p == pos ? c : -1;
}

// The code point that starts at byte `pos` (-1 at the end).
long seguinte(std::string_view texto, size_t pos) {
  if (pos >= texto.size()) return -1;
  return platform::decodeUtf8(texto, pos);
}

std::string paraUtf8(std::u32string_view texto) {
  std::string r;
  for (char32_t c : texto) platform::appendUtf8(r, c);
  return r;
}

// 1-based position of the first `c`, 0 when absent.
long posicao(const std::u32string& texto, char32_t c) {
  const auto p = texto.find(c);
  return p == std::u32string::npos ? 0 : static_cast<long>(p) + 1;
}

// A 1-based string copy, the way the rights text is cut: start below 1
// taken as 1, a count of 0 or less or a start past the end gives nothing,
// the count is cut at the end.
std::u32string copiar(const std::u32string& texto, long inicio, long quantos) {
  if (inicio < 1) inicio = 1;
  const long tamanho = static_cast<long>(texto.size());
  if (quantos <= 0 || inicio > tamanho) return {};
  if (quantos > tamanho - inicio + 1) quantos = tamanho - inicio + 1;
  return texto.substr(static_cast<size_t>(inicio - 1), static_cast<size_t>(quantos));
}

void reiniciar(db::Transaction& tra, db::Query& qry) {
  tra.abandon();
  tra.start();
  qry.close();
}

}  // namespace

bool NomeiaUsuario(std::string_view valor, std::string_view usuario) {
  if (usuario.empty()) return false;
  for (size_t pos = valor.find(usuario); pos != std::string_view::npos; pos = valor.find(usuario, pos + 1)) {
    if (!caractereDeNome(anterior(valor, pos)) && !caractereDeNome(seguinte(valor, pos + usuario.size())))
      return true;
  }
  return false;
}

std::vector<std::string> PromocoesDoValor(std::string_view valor) {
  const std::u32string texto = platform::utf8CodePoints(valor);
  const long doisPontos = posicao(texto, U':');
  const long virgula = posicao(texto, U',');
  const std::u32string parte = copiar(texto, doisPontos + 3, virgula - doisPontos - 4);

  std::vector<std::string> pecas;
  std::u32string atual;
  char32_t aspa = 0;  // the quote of a quoted piece while inside it
  auto fechar = [&] {
    if (!atual.empty()) pecas.push_back(paraUtf8(atual));
    atual.clear();
  };
  for (char32_t c : parte) {
    if (aspa) {
      atual.push_back(c);
      if (c == aspa) aspa = 0;
    } else if (c == U';' || c == U'\r' || c == U'\n') {
      fechar();
    } else {
      if (atual.empty() && (c == U'\'' || c == U'"')) aspa = c;
      atual.push_back(c);
    }
  }
  fechar();
  return pecas;
}

bool VerificarPermissao(const RightsCheck& v, const std::string& nome) {
  bool permitido = false;
  withDatabase(v.conexao, v.suporte, v.retorno, [&] {
    reiniciar(v.transacao, v.consulta);
    v.consulta.setSql(kSqlDireito);
    v.consulta.param("NOME").setString(nome);
    v.consulta.open();
    for (; !v.consulta.eof(); v.consulta.next()) {
      if (NomeiaUsuario(v.consulta.field("VALOR").asString(), v.usuario)) {
        permitido = v.consulta.field("ID").asInt() > 0;
        break;
      }
    }
    v.consulta.close();
  });
  return permitido;
}

bool VerificarPermissaoPromocoes(const RightsCheck& v, std::vector<std::string>& protegidas) {
  bool permitido = true;
  withDatabase(v.conexao, v.suporte, v.retorno, [&] {
    reiniciar(v.transacao, v.consulta);
    v.consulta.setSql(kSqlDireito);
    v.consulta.param("NOME").setString("PERMISSAO_CALCULO_PROMOCOES");
    v.consulta.open();
    if (!v.consulta.eof()) {
      const std::string valor = v.consulta.field("VALOR").asString();
      protegidas = PromocoesDoValor(valor);
      permitido = NomeiaUsuario(valor, v.usuario);
    }
    v.consulta.close();
  });
  return permitido;
}

}  // namespace stores

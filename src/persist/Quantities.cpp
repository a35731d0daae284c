// The quantity breaks of the promotion row.
#include "persist/Quantities.h"

#include "platform/ConversionMessages.h"

#include <cctype>
#include <charconv>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "workspace/ProcessState.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace persist {

using workspace::TFormPrincipal;

namespace {

std::string lowercase(std::string texto) {
  for (char& c : texto) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return texto;
}

// The code a table's code label shows; any other caption is a conversion
// error, reported as such.
long long codeOfLabel(const ui::Label& codeLabel) {
  const std::string& texto = codeLabel.caption();
  long long codigo = 0;
  const char* endPos = texto.data() + texto.size();
  const auto [p, ec] = std::from_chars(texto.data(), endPos, codigo);
  if (texto.empty() || ec != std::errc() || p != endPos)
    throw std::invalid_argument(platform::notAnInteger(texto));
  return codigo;
}

// Where Enter in each quantity field goes: within a group the next field;
// leaving a group, the first enabled field of the later groups, else eData.
struct Destinos {
  const char* fieldName;
  const char* nextInGroup;  // nullptr at a group's last field
  std::initializer_list<const char*> nextGroups;
};
const Destinos kDestinos[] = {
    {"eQde501", "eQde502", {}},
    {"eQde502", "eQde503", {}},
    {"eQde503", nullptr, {"eQde60", "eQde701", "eQde80"}},
    {"eQde60", nullptr, {"eQde701", "eQde80"}},
    {"eQde701", "eQde702", {}},
    {"eQde702", "eQde703", {}},
    {"eQde703", "eQde704", {}},
    {"eQde704", nullptr, {"eQde80"}},
    {"eQde80", nullptr, {}},
};

void keyQuantity(TFormPrincipal& w, const Destinos& d, char32_t key) {
  if (key != ui::kEnterChar) return;
  if (d.nextInGroup) {
    w.control(d.nextInGroup).setFocus();
    return;
  }
  for (const char* nextChar : d.nextGroups) {
    ui::Control& c = w.control(nextChar);
    if (c.enabled()) {
      c.setFocus();
      return;
    }
  }
  w.eData->setFocus();
}

}  // namespace

void GravarQuantidades(TFormPrincipal& w, long long codigo, long long q1, long long q2, long long q3,
                       long long q4) {
  auto& st = workspace::state();
  w.Label8->setCaption("Atualizando o Código:  " + std::to_string(codigo));
  ui::dialogs().processMessages();
  st.BancoRetorno = w.AIBVOQ.databaseName();
  if (w.Tra_Geral.active()) w.Tra_Geral.commit();
  w.Tra_Geral.start();
  w.Qry_Geral.close();
  w.Qry_Geral.setSql("");
  // File names on the chain's database server do not depend on case: a
  // path written with capitals in "dbconfig.ini" is still the main store's.
  if (lowercase(st.BancoRetorno) == lowercase(st.storePaths[0])) {
    w.Qry_Geral.setSql(
        "execute procedure produtos_atualiza_quant(:codigo, :quant1, :quant2, :quant3, :quant4)");
  } else {
    w.Qry_Geral.setSql(
        "update produtos set quant1 = :pQuant1, quant2 = :pQuant2, quant3 = :pQuant3, quant4 = :pQuant4 "
        "where codigo = :pCodigo");
  }
  const bool procedure = w.Qry_Geral.hasParam("codigo");
  w.Qry_Geral.param(procedure ? "codigo" : "pCodigo").setInt(codigo);
  w.Qry_Geral.param(procedure ? "quant1" : "pQuant1").setInt(q1);
  w.Qry_Geral.param(procedure ? "quant2" : "pQuant2").setInt(q2);
  w.Qry_Geral.param(procedure ? "quant3" : "pQuant3").setInt(q3);
  w.Qry_Geral.param(procedure ? "quant4" : "pQuant4").setInt(q4);
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
  w.Label8->setCaption("");
  ui::dialogs().processMessages();
}


void eQde503Exit(TFormPrincipal& w) {
  GravarQuantidades(w, codeOfLabel(*w.Label84), w.eQde501->intValue(), w.eQde502->intValue(),
                    w.eQde503->intValue(), w.eQde503->intValue());
}

void eQde60Exit(TFormPrincipal& w) {
  const long long q = w.eQde60->intValue();
  GravarQuantidades(w, codeOfLabel(*w.Label90), q, q, q, q);
}

void eQde704Exit(TFormPrincipal& w) {
  GravarQuantidades(w, codeOfLabel(*w.Label106), w.eQde701->intValue(), w.eQde702->intValue(),
                    w.eQde703->intValue(), w.eQde704->intValue());
}

void eQde80Exit(TFormPrincipal& w) {
  const long long q = w.eQde80->intValue();
  GravarQuantidades(w, codeOfLabel(*w.Label118), q, q, q, q);
}

void eQde501KeyPress(TFormPrincipal& w, const ui::Control& Sender, char32_t Key) {
  for (const Destinos& d : kDestinos)
    if (Sender.name() == d.fieldName) keyQuantity(w, d, Key);
}

}  // namespace persist

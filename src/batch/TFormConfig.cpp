/*
 * Shows a spreadsheet column map in edit boxes and writes what they hold to an ini file. The
 * constructor binds the handlers, loads the form and gathers its controls into one Coluna per
 * price section, on which the other methods rely. Fill copies a map into the boxes, and btOkClick
 * later reads the boxes, not the map, so the map given to Fill stays as it was. The rule lists and
 * clear buttons share one handler each, which finds its column through columnOf.
 */
#include "batch/TFormConfig.h"

#include <utility>

#include "dataset/Table.h"
#include "platform/IniFile.h"
#include "ui/FormFile.h"

namespace batch {

namespace {

constexpr const char* kCalculation = "Cálculo";
constexpr const char* kIndividual = "Individual";

// The name suffix of each section's controls.
const char* suffix(PriceSection s) {
  return s == PriceSection::Normal ? "Normal" : nameOfSection(s);
}

// Empty text counts as blank too: "" and " \t" give true, " A" gives false.
bool inBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

}  // namespace

TFormConfig::TFormConfig(std::string filePath) : ui::Form("FormConfig"), fileName_(std::move(filePath)) {
  bindHandler("cbRegraChange", [this](ui::Control& s) { cbRegraChange(s); });
  bindHandler("btLimparClick", [this](ui::Control& s) { btLimparClick(s); });
  bindHandler("btOkClick", [this](ui::Control& s) { btOkClick(s); });
  bindKeyPress("eNumeroKeyPress", [this](ui::Control& s, char32_t& k) { eNumeroKeyPress(s, k); });
  bindKeyPress("eLetraKeyPress", [this](ui::Control& s, char32_t& k) { eLetraKeyPress(s, k); });
  ui::loadForm(*this, ui::embeddedForm("TFormConfig"), "TFormConfig.form");

  eLinhaCabecalho = &edit("eLinhaCabecalho");
  eNumeroAba = &edit("eNumeroAba");
  eCodigo = &edit("eCodigo");
  eEmpresa = &edit("eEmpresa");
  for (int i = 0; i < 5; ++i) eFlag[i] = &edit("eFlag" + std::to_string(i + 1));
  eABC = &edit("eABC");
  btOk = &get<ui::Button>("btOk");
  btCancelar = &get<ui::Button>("btCancelar");
  // columnName indexes by the enum value, so the section is stored here for Fill to use. Controls
  // a section lacks stay null, and the later code tests those pointers before use.
  for (PriceSection s : kSections) {
    Coluna& c = columnName(s);
    const std::string suf = suffix(s);
    c.section = s;
    c.cbRegra = &get<ui::ComboBox>("cbRegra" + suf);
    for (int i = 0; i < 6; ++i) c.ePreco[i] = &edit("ePreco" + std::to_string(i + 1) + suf);
    if (hasQuantity(s)) c.eQuantidade = &edit("eQuantidade" + suf);
    if (s != PriceSection::Normal) {
      c.chTabela = &check("chTabela" + suf);
      c.eTabela = &edit("eTabela" + suf);
    }
    c.btLimpar = &get<ui::Button>("btLimpar" + suf);
  }
  // Esc is consumed and cancels. The Enter entry has an empty action and leaves the key as it is;
  // the move to the next field is made in eLetraKeyPress.
  setShortcuts({{ui::Key::Escape, "Fecha sem guardar o mapa de colunas (Cancelar)",
                 [this](ui::Key& key) {
                   key = ui::Key::None;
                   setModalResult(ui::modal::Cancel);
                 }},
                {ui::Key::Enter, "Nas linhas, na aba e nas colunas: passa ao campo seguinte", [](ui::Key&) {}}});
}

// Matches by address, against the rule list and the clear button alone. Another control gives
// nullptr, which both callers test.
TFormConfig::Coluna* TFormConfig::columnOf(const ui::Control& controle) {
  for (Coluna& c : colunas)
    if (&controle == c.cbRegra || &controle == c.btLimpar) return &c;
  return nullptr;
}

void TFormConfig::Fill(const MapColumns& map) {
  eLinhaCabecalho->setText(std::to_string(map.LinhaCabecalho));
  eNumeroAba->setText(std::to_string(map.NumeroAba));
  eCodigo->setText(map.ColunaCodigo);
  eEmpresa->setText(map.ColunaEmpresa);
  for (int i = 0; i < 5; ++i) eFlag[i]->setText(map.ColumnFlag[i]);
  eABC->setText(map.ColunaABC);
  for (Coluna& c : colunas) {
    const TTabela& t = map.tabela(c.section);
    for (int i = 0; i < 6; ++i) c.ePreco[i]->setText(t.Preco[i]);
    if (c.eQuantidade) c.eQuantidade->setText(t.Quantidade);
    if (c.eTabela) c.eTabela->setText(t.EntraSaiTabela);
    c.cbRegra->setItemIndex(t.RegraPrecoCalculo ? 0 : 1);
    // Has to follow the price texts and the rule, because it reads the rule and may empty the
    // prices. With the calculation rule, prices "B", "C", "D" from the map end as "", "C", "".
    RuleChanged(c);
    if (c.chTabela) c.chTabela->setCheckedSilently(t.TemPrecos && inBlank(t.EntraSaiTabela));
  }
}

void TFormConfig::RuleChanged(Coluna& c) {
  const bool calculation = c.cbRegra->text() == kCalculation;
  // Index 1 (level 2) is left out, so it stays editable under either rule. Going back to the other
  // rule enables the fields again but does not bring back their texts.
  for (int i : {0, 2, 3, 4, 5}) {
    c.ePreco[i]->setEnabled(true);
    if (calculation) {
      c.ePreco[i]->setText("");
      c.ePreco[i]->setEnabled(false);
    }
  }
}

// The rule and the enabled state of the price fields stay as they are.
void TFormConfig::Limpar(Coluna& c) {
  for (ui::Edit* e : c.ePreco) e->setText("");
  if (c.eQuantidade) c.eQuantidade->setText("");
  if (c.eTabela) c.eTabela->setText("");
  if (c.chTabela) c.chTabela->setCheckedSilently(false);
}

void TFormConfig::cbRegraChange(ui::Control& Sender) {
  if (Coluna* c = columnOf(Sender)) RuleChanged(*c);
}

void TFormConfig::btLimparClick(ui::Control& Sender) {
  if (Coluna* c = columnOf(Sender)) Limpar(*c);
}

void TFormConfig::eNumeroKeyPress(ui::Control& Sender, char32_t& Key) {
  const bool accepts = (Key >= U'0' && Key <= U'9') || Key == U'.' || Key == ui::kBackspaceChar ||
                      Key == ui::kEnterChar || Key == ui::kEscapeChar;
  if (!accepts) {
    Key = 0;
    return;
  }
  if (Key == ui::kEnterChar) eLetraKeyPress(Sender, Key);
}

void TFormConfig::eLetraKeyPress(ui::Control& Sender, char32_t& Key) {
  if (Key != ui::kEnterChar) return;
  // The last entry has no successor, so Enter in eABC does nothing, as in a field outside this
  // list. Enter in eFlag[4], index 8, moves to eABC, index 9.
  ui::Control* const order[] = {eLinhaCabecalho, eNumeroAba, eCodigo, eEmpresa, eFlag[0], eFlag[1],
                                eFlag[2],        eFlag[3],   eFlag[4], eABC};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i)
    if (order[i] == &Sender) {
      order[i + 1]->setFocus();
      return;
    }
}

void TFormConfig::btOkClick(ui::Control&) {
  // Confirmed before anything is written, so a conversion error below still
  // leaves the dialog closed as confirmed.
  setModalResult(ui::modal::Ok);
  platform::IniFile ini(fileName_);
  ini.writeInteger("LINHA", "Cabecalho", dataset::parseInteger(eLinhaCabecalho->text()));
  // The text is converted before writeInteger is called, so a bad sheet number stops here with the
  // header row already passed on and the keys below not reached.
  ini.writeInteger("ABA", "Aba", dataset::parseInteger(eNumeroAba->text()));
  ini.writeString("COLUNA", "Codigo", eCodigo->text());
  ini.writeString("COLUNA", "Empresa", eEmpresa->text());
  for (int i = 0; i < 5; ++i) ini.writeString("COLUNA", "Flag" + std::to_string(i + 1), eFlag[i]->text());
  ini.writeString("COLUNA", "ABC", eABC->text());
  for (PriceSection s : kSections) {
    const Coluna& c = columnName(s);
    const std::string section = nameOfSection(s);
    // All six levels are written, the emptied ones too, so an old price column does not survive a
    // change of rule.
    for (int i = 0; i < 6; ++i) ini.writeString(section, "Preco" + std::to_string(i + 1), c.ePreco[i]->text());
    if (c.eQuantidade) ini.writeString(section, "Quantidade", c.eQuantidade->text());
    if (c.eTabela) ini.writeString(section, "EntraSaiTabela", c.eTabela->text());
    // The rule is kept as a yes/no taken from the list's text. chTabela has no key of its own;
    // Fill works it out from the map.
    ini.writeBool(section, "RegraPrecoCalculo", c.cbRegra->text() == kCalculation);
  }
}

}  // namespace batch

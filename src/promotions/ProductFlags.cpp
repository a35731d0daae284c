// The flags dialog behind "Flags", the two promotion codes of the main
// window, and the flags writer of the batch run.
#include "promotions/ProductFlags.h"

#include <charconv>
#include <string>

#include "db/Restart.h"
#include "workspace/ProcessState.h"
#include "promotions/TFormFlags.h"
#include "stores/ProductFamily.h"
#include "ui/FrontEnd.h"
#include "workspace/TFormPrincipal.h"

namespace promotions {

using workspace::TFormPrincipal;

namespace {

// A flag edit's text as a number; 0 for an empty text or one that is not a
// whole number.
int numberOrZero(const std::string& texto) {
  // "12" gives 12 and "-3" gives -3. Parsing "12a" stops before endPos and a number too large for
  // an int sets ec, so both give 0; a leading space or plus sign does too.
  int v = 0;
  const char* endPos = texto.data() + texto.size();
  const auto [p, ec] = std::from_chars(texto.data(), endPos, v);
  return ec == std::errc() && p == endPos ? v : 0;
}

// One of the two promotion codes of the window, written on its own.
struct CodePromotion {
  const char* question;
  // Both statements must use the parameter names produto and promocao, because writeCode binds
  // exactly these two.
  const char* sql;
};

// Asks and writes when the field differs from what was last loaded or
// written; true when written.
bool writeCode(TFormPrincipal& w, const CodePromotion& c, ui::NumericEdit& fieldName, int& atual) {
  const int valor = static_cast<int>(fieldName.intValue());
  if (valor == atual) return false;
  // A refusal leaves atual unchanged, so the field still differs and the question comes back the
  // next time it is left.
  if (!ui::dialogs().confirm(c.question)) return false;
  atual = valor;
  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(c.sql);
  w.Qry_Geral.param("produto").setString(w.lblCodigo->caption());
  w.Qry_Geral.param("promocao").setInt(valor);
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
  return true;
}

// The numeric code lives in flag2 and the commission code in flag1. Each statement names one flag
// column only, so writing one code leaves the other flags of an existing row alone.
const CodePromotion kPromotionNumeric{
    "Confirma a altaração da promoção numérica?",
    "Update or Insert into n_promocao (produto, flag2) Values (:produto, :promocao ) Matching (Produto)"};
const CodePromotion kPromotionCommission{
    "Confirma a altaração da promoção de comissão?",
    "Update or Insert into n_promocao (produto, flag1) Values (:produto, :promocao ) Matching (Produto)"};

}  // namespace

void GravarFlags(TFormPrincipal& w, long long produto, const std::string& flag1, const std::string& flag2,
                 const std::string& flag3, const std::string& flag4, const std::string& flag5,
                 const std::string& abc) {
  if (!stores::familyOf(produto)) return;
  const std::string* flags[] = {&flag1, &flag2, &flag3, &flag4, &flag5};
  // "-" means the class is not touched, while an empty abc counts as something to write.
  bool some = abc != "-";
  for (const std::string* f : flags) some = some || !f->empty();
  if (!some) return;
  // The statement names only fixed columns; the values are bound.
  std::string colunas = "Update or Insert into n_promocao (produto ";
  std::string valores = ") Values (:produto";
  // Columns and placeholders grow in step, so they always pair up. With flag2 "7", abc "-" and the
  // other flags empty, the lists end as "(produto , flag2" and ") Values (:produto, :flag2".
  for (int i = 0; i < 5; ++i) {
    if (flags[i]->empty()) continue;
    const std::string n = std::to_string(i + 1);
    colunas += ", flag" + n;
    valores += ", :flag" + n;
  }
  if (abc != "-") {
    colunas += ", flag_abc";
    valores += ", :flag_abc";
  }
  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(colunas + valores + ") Matching (Produto) ");
  w.Qry_Geral.param("produto").setInt(produto);
  // The test must match the one that built the column list: a skipped flag has no placeholder to
  // bind, and a listed one needs its value.
  for (int i = 0; i < 5; ++i)
    if (!flags[i]->empty()) w.Qry_Geral.param("flag" + std::to_string(i + 1)).setString(*flags[i]);
  if (abc != "-") w.Qry_Geral.param("flag_abc").setString(abc);
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();
}

void btFlagsClick(TFormPrincipal& w) {
  TFormFlags dialog;
  // Index i stands for flag i + 1 in edits, current and destinos, and in the parameter names
  // below; the order of these arrays must stay the same.
  ui::LabeledEdit* const edits[] = {dialog.eFlag1, dialog.eFlag2, dialog.eFlag3, dialog.eFlag4,
                                    dialog.eFlag5};
  const int current[] = {w.FlagsProduto.Flag1, w.FlagsProduto.Flag2, w.FlagsProduto.Flag3,
                        w.FlagsProduto.Flag4, w.FlagsProduto.Flag5};
  for (int i = 0; i < 5; ++i) edits[i]->setText(std::to_string(current[i]));
  // A stored class that is not in the list leaves the index at -1, so the box opens with no item
  // chosen.
  int item = -1;
  const auto& itemList = dialog.eFlagAbc->items();
  for (std::size_t i = 0; i < itemList.size(); ++i)
    if (itemList[i] == w.FlagsProduto.FlagAbc) item = static_cast<int>(i);
  dialog.eFlagAbc->setItemIndex(item);

  // Any other way of closing the dialog leaves both the database and the window's flags as they
  // were.
  if (dialog.showModal() != ui::modal::Ok) return;

  workspace::ProductFlags freshOnes;
  int* const destinos[] = {&freshOnes.Flag1, &freshOnes.Flag2, &freshOnes.Flag3, &freshOnes.Flag4, &freshOnes.Flag5};
  for (int i = 0; i < 5; ++i) *destinos[i] = numberOrZero(edits[i]->text());
  // The first list item and no selection (-1) both stand for no class and are written as an empty
  // text.
  freshOnes.FlagAbc = dialog.eFlagAbc->itemIndex() > 0 ? dialog.eFlagAbc->text() : "";

  db::restart(w.Qry_Geral, w.Tra_Geral);
  w.Qry_Geral.setSql(
      "Update or Insert into n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag_Abc) Values "
      "(:produto, :flag1, :flag2, :flag3, :flag4, :flag5, :flagAbc) Matching (Produto)");
  w.Qry_Geral.param("produto").setString(w.lblCodigo->caption());
  for (int i = 0; i < 5; ++i) w.Qry_Geral.param("flag" + std::to_string(i + 1)).setInt(*destinos[i]);
  w.Qry_Geral.param("flagAbc").setString(freshOnes.FlagAbc);
  w.Qry_Geral.execute();
  w.Tra_Geral.commit();

  // The window's copy changes only after the commit, so a statement that throws leaves the old
  // flags in memory.
  w.FlagsProduto = freshOnes;
  // The two remembered codes and the two fields get the same values here, so leaving a field
  // afterwards finds no difference and writeCode does not ask again.
  w.PromocaoNumericaAtual = freshOnes.Flag2;
  w.PromocaoComissaoAtual = freshOnes.Flag1;
  // The two fields show the codes just written, not those of the load.
  w.ePromoNumerica->setIntValue(freshOnes.Flag2);
  w.ePromoComissao->setIntValue(freshOnes.Flag1);
}

void ePromoNumericaExit(TFormPrincipal& w) {
  if (writeCode(w, kPromotionNumeric, *w.ePromoNumerica, w.PromocaoNumericaAtual))
    w.PromocaoComissaoAtual = static_cast<int>(w.ePromoComissao->intValue());
}

void ePromoComissaoExit(TFormPrincipal& w) {
  writeCode(w, kPromotionCommission, *w.ePromoComissao, w.PromocaoComissaoAtual);
}

void ePromoComissaoKeyPress(TFormPrincipal& w, ui::Control& Sender, char32_t& Key) {
  // Sender is the control that got the key, so the move starts from there and one handler can
  // serve several fields.
  if (Key == ui::kEnterChar) w.selectNext(&Sender, true);
  if (Key == ui::kBackspaceChar) w.selectNext(&Sender, false);
}

}  // namespace promotions

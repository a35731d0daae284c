/*
 * Chooses fixed rate texts by store, by whether Filo is "M" and by the product's kind flags. The
 * tests within a store are independent, so one product can collect several notices, added in the
 * order of the tests. The kind flags must be set beforehand by ClassifyProduct.
 */
#include "workspace/OriginNotice.h"

#include <initializer_list>

namespace workspace {

namespace {

std::string notice(std::initializer_list<const char*> lines) {
  // The heading ends in a line break and each line brings its own in front, which makes the blank
  // line after the heading and leaves no break at the end.
  std::string text = "ORIGEM DO PRODUTO\n";
  for (const char* line : lines) {
    text += '\n';
    text += line;
  }
  return text;
}

// Lubricants have one notice at every store that shows notices.
std::string lubricantNotice() { return notice({"Dentro UF - 0,00%", "N/NE - 35,41%", "S/SE - 35,41%"}); }

}  // namespace

// The store code is compared exactly, so another code or another case of letters gives an empty
// list. At ESTROVAL, for example, a product with Filo "M" and a name starting with "CAMARA" gets
// the tube notice with S/SE 24,94%.
std::vector<std::string> WarningsOfOrigin(const std::string& loja, const workspace::ProductAttributes& p,
                                        const std::string& caption) {
  const bool m = p.Filo == "M";
  const bool grease = p.ProdutoGraxaOleo;
  std::vector<std::string> out;
  if (loja == "BRAVON") {
    if (!m && !grease)
      out.push_back(notice({"Dentro UF - 1,00%", "Crédito 4/7/0 -  3,50%", "Crédito 12 -  3,00%",
                            "Imp.Direta - 3,50%", "Imp.Nacional -  3,50%"}));
    // ProdutoPneuCamara covers tyres and tubes together, so this text is for Filo "M" products
    // that are neither, and not lubricants.
    if (m && !p.ProdutoPneuCamara && !grease)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 3,00%", "S/SE - 3,50%", "Imp.Direta - 3,50%",
                            "Imp.Nacional - 3,50%"}));
    if (m && p.ProdutoCamara)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 28,67%"}));
    if (m && p.ProdutoPneu)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 32,17%"}));
    if (grease) out.push_back(lubricantNotice());
    if (m && p.ProdutoCamara)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 28,88%"}));
  } else if (loja == "ESTROVAL") {
    // A caption with "CARRO MAO" gets this notice even when Filo is "M"; the next test can then
    // add a second one. Lubricants are not excluded here, so one with another Filo gets this text
    // and the lubricant notice.
    if (!m || caption.find("CARRO MAO") != std::string::npos)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE -  2,00%", "S/SE -  3,00%", "Imp.Direta - 2,50%",
                            "Imp.Nacional -  3,00%"}));
    if (m && !p.ProdutoPneuCamara && !grease)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 9,22%", "S/SE - 9,74%", "Imp.Direta - 2,50%",
                            "Imp.Nacional - 10,06%"}));
    if (m && p.ProdutoCamara)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 2,50%",
                            "Imp.Nacional - 28,88%"}));
    if (m && p.ProdutoPneu)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 2,50%",
                            "Imp.Nacional - 32,17%"}));
    if (grease) out.push_back(lubricantNotice());
  } else if (loja == "ARVEL") {
    // This store has no text for products outside Filo "M" unless they are lubricants.
    if (m && !p.ProdutoPneuCamara && !grease)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 20,07%", "S/SE - 25,71%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 28,71%"}));
    if (m && p.ProdutoCamara)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 16,74", "S/SE - 23,20%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 26,88%"}));
    if (m && p.ProdutoPneu)
      out.push_back(notice({"Dentro UF - 0,00%", "N/NE - 19,60%", "S/SE - 26,26%", "Imp.Direta - 0,00%",
                            "Imp.Nacional - 30,03%"}));
    if (grease) out.push_back(lubricantNotice());
  }
  return out;
}

}  // namespace workspace

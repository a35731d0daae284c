/*
 * Chooses the origin notices to show for a product in a given store and returns them as finished
 * texts. The store's registry entry names a notice set; the table in notices() is then walked from
 * top to bottom, and each row of that set whose product group fits is turned into one text. The
 * groups are tested independently of each other, so a product can get several notices or none.
 * Nothing is kept between calls except the table itself.
 */
#include "workspace/OriginNotice.h"

#include "stores/StoreRegistry.h"

namespace workspace {

namespace {

using stores::OriginNotices;

// The products a notice is for.
enum class For {
  NotMotoNorLubricant,  // Filo other than "M", not grease or oil
  NotMotoOrHandCart,    // Filo other than "M", or "CARRO MAO" in the caption
  MotoPart,             // Filo "M", neither tyre nor tube, not grease or oil
  MotoTube,             // Filo "M", a tube
  MotoTyre,             // Filo "M", a tyre
  Lubricant,            // grease or oil
};

// Groups may overlap, since each is judged alone. Grease with a Filo other than "M" fails
// NotMotoNorLubricant but passes both NotMotoOrHandCart and Lubricant.
bool isFor(For products, const ProductAttributes& p, const std::string& caption) {
  const bool m = p.Filo == "M";
  const bool grease = p.ProdutoGraxaOleo;
  switch (products) {
    case For::NotMotoNorLubricant: return !m && !grease;
    // The search is for these exact capitals without accent, anywhere in the caption; it lets a
    // hand cart in even when its Filo is "M".
    case For::NotMotoOrHandCart: return !m || caption.find("CARRO MAO") != std::string::npos;
    case For::MotoPart: return m && !p.ProdutoPneuCamara && !grease;
    case For::MotoTube: return m && p.ProdutoCamara;
    case For::MotoTyre: return m && p.ProdutoPneu;
    case For::Lubricant: return grease;
  }
  // Reached only by a value outside the enumerators. With no default in the switch, a compiler can
  // warn when a new group lacks its case.
  return false;
}

// One table row. The lines are bare pointers that the row does not own, so they must point to
// string literals or other text that lives as long as the program.
struct Notice {
  OriginNotices set;
  For products;
  std::vector<const char*> lines;
};

// Lubricants have one notice in every set.
const std::vector<const char*> kLubricantLines{"Dentro UF - 0,00%", "N/NE - 35,41%", "S/SE - 35,41%"};

// Each set's notices in the order they are shown.
const std::vector<Notice>& notices() {
  // Built once, on the first call, and shared afterwards. Row order is display order within a set.
  // OfArvel has no row for products outside Filo "M" other than lubricants, so those get no notice
  // there.
  static const std::vector<Notice> rows{
      {OriginNotices::OfBravon, For::NotMotoNorLubricant,
       {"Dentro UF - 1,00%", "Crédito 4/7/0 -  3,50%", "Crédito 12 -  3,00%", "Imp.Direta - 3,50%",
        "Imp.Nacional -  3,50%"}},
      {OriginNotices::OfBravon, For::MotoPart,
       {"Dentro UF - 0,00%", "N/NE - 3,00%", "S/SE - 3,50%", "Imp.Direta - 3,50%", "Imp.Nacional - 3,50%"}},
      {OriginNotices::OfBravon, For::MotoTube,
       {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,67%"}},
      {OriginNotices::OfBravon, For::MotoTyre,
       {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 0,00%", "Imp.Nacional - 32,17%"}},
      {OriginNotices::OfBravon, For::Lubricant, kLubricantLines},
      {OriginNotices::OfBravon, For::MotoTube,
       {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,88%"}},

      {OriginNotices::OfEstroval, For::NotMotoOrHandCart,
       {"Dentro UF - 0,00%", "N/NE -  2,00%", "S/SE -  3,00%", "Imp.Direta - 2,50%", "Imp.Nacional -  3,00%"}},
      {OriginNotices::OfEstroval, For::MotoPart,
       {"Dentro UF - 0,00%", "N/NE - 9,22%", "S/SE - 9,74%", "Imp.Direta - 2,50%", "Imp.Nacional - 10,06%"}},
      {OriginNotices::OfEstroval, For::MotoTube,
       {"Dentro UF - 0,00%", "N/NE - 18,73%", "S/SE - 24,94%", "Imp.Direta - 2,50%", "Imp.Nacional - 28,88%"}},
      {OriginNotices::OfEstroval, For::MotoTyre,
       {"Dentro UF - 0,00%", "N/NE - 21,79%", "S/SE - 28,31%", "Imp.Direta - 2,50%", "Imp.Nacional - 32,17%"}},
      {OriginNotices::OfEstroval, For::Lubricant, kLubricantLines},

      {OriginNotices::OfArvel, For::MotoPart,
       {"Dentro UF - 0,00%", "N/NE - 20,07%", "S/SE - 25,71%", "Imp.Direta - 0,00%", "Imp.Nacional - 28,71%"}},
      {OriginNotices::OfArvel, For::MotoTube,
       {"Dentro UF - 0,00%", "N/NE - 16,74", "S/SE - 23,20%", "Imp.Direta - 0,00%", "Imp.Nacional - 26,88%"}},
      {OriginNotices::OfArvel, For::MotoTyre,
       {"Dentro UF - 0,00%", "N/NE - 19,60%", "S/SE - 26,26%", "Imp.Direta - 0,00%", "Imp.Nacional - 30,03%"}},
      {OriginNotices::OfArvel, For::Lubricant, kLubricantLines},
  };
  return rows;
}

// The heading ends in a line break and each line brings its own in front, which leaves a blank
// line under the heading and no break after the last line.
std::string text(const std::vector<const char*>& lines) {
  std::string text = "ORIGEM DO PRODUTO\n";
  for (const char* line : lines) {
    text += '\n';
    text += line;
  }
  return text;
}

}  // namespace

// An empty result means either an unknown store or a set with no fitting row; the caller cannot
// tell which. In a store with the OfEstroval set, a Filo "M" product captioned "CARRO MAO" that is
// neither tyre, tube nor grease gets two texts: the hand cart row's first, then the MotoPart
// row's.
std::vector<std::string> WarningsOfOrigin(const std::string& loja, const workspace::ProductAttributes& p,
                                        const std::string& caption) {
  std::vector<std::string> out;
  const int store = stores::storeIndex(loja);
  // This must come before the cast below, which would turn a negative index into a huge one past
  // the end of kStores.
  if (store < 0) return out;
  const OriginNotices set = stores::kStores[static_cast<std::size_t>(store)].originNotices;
  for (const Notice& n : notices())
    if (n.set == set && isFor(n.products, p, caption)) out.push_back(text(n.lines));
  return out;
}

}  // namespace workspace

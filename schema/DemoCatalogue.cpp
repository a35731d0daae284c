/*
 * Builds a fixed list of demo products, and the family descriptions that go with it, and serves
 * both as read-only data. Rows written by hand and rows generated from small part tables all pass
 * through product(), which derives the PIS and Cofins rates; build() then joins, sorts and checks
 * them. demoCatalogue() keeps the result for the rest of the program, so findDemoProduct() can
 * hand out pointers into it. No input or randomness takes part, so each run gives the same codes,
 * prices and flags.
 */
#include "schema/DemoCatalogue.h"
#include "stores/ProductFamily.h"

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>

namespace schema {
namespace {

// Short names for the family bits, which the rows combine with | in their families argument; 0
// sets none.
constexpr unsigned F50 = kFamily50000, F60 = kFamily60000, F70 = kFamily70000,
                   F80 = kFamily80000, F90 = kFamily90000;

// Rates of the sale by product line: monophasic lines ("M") carry no PIS and
// Cofins of their own at resale.
DemoProduct product(int codigo, const char* nome, const char* fabricante, const char* tipo,
                    const char* colour, const char* package, const char* filo, const char* classe,
                    int classId, int origin, const char* cstIcms, const char* cstPis, double ipi,
                    double preco, unsigned families, const char* site, const char* calcAuto,
                    bool outsideState = false, bool withoutStock = false) {
  // The rates hang on cstPis alone, not on filo: the kOil row has filo "O" with "04" and gets 0
  // and 0, while any other code, the "08" of kUsedBike included, gets 1.65 and 7.6.
  bool monofasico = std::string(cstPis) == "04";
  // The values go in by position, so this order must follow the fields of DemoProduct; two
  // neighbouring texts swapped by mistake would still compile.
  return DemoProduct{codigo,   nome,       fabricante, tipo,   colour,         package,
                     filo,     classe,     classId,   origin, cstIcms,     cstPis,
                     ipi,      monofasico ? 0.0 : 1.65, monofasico ? 0.0 : 7.6,
                     preco,    families,   site,       calcAuto, outsideState, withoutStock};
}

// The last two arguments of product() default to false, so the kWithoutStock row has to spell out
// false for outsideState before it can pass true for withoutStock. A new row needs a code whose
// last six digits are still free: 2102030 would clash with 1102030, and build() would throw.
std::vector<DemoProduct> handPicked() {
  return {
      // Motorcycle parts and accessories.
      product(demo::kWalkThrough, "KIT RELACAO 428H 43/14 CG 160", "FERRONI", "TRANSMISSAO", "",
              "KIT", "M", "MOTO PECAS", 110, 0, "00", "04", 0, 179.90, kAllFamilies, "N", "SIM",
              true),
      product(1102030, "PASTILHA FREIO DIANTEIRA CB 300", "BRAXEL", "FREIO", "", "PAR", "M",
              "MOTO PECAS", 110, 0, "00", "04", 0, 42.50, F50 | F80, "S", "SIM"),
      product(1103041, "CABO EMBREAGEM TITAN 150", "FERRONI", "CABO", "PRETO", "PC", "M",
              "MOTO PECAS", 110, 0, "60", "04", 0, 24.90, F70, "N", "SIM"),
      product(1104052, "VELA IGNICAO CR7HSA", "QUIRAL", "IGNICAO", "", "PC", "M", "MOTO PECAS", 110,
              0, "60", "04", 0, 18.50, F60, "N", "NAO"),
      product(demo::kWithoutCalcAuto, "FILTRO AR XRE 300", "QUIRAL", "FILTRO", "", "PC", "M",
              "MOTO PECAS", 110, 0, "00", "04", 0, 36.00, 0, "N", ""),
      product(demo::kPromotionProtected, "RETROVISOR PAR FAZER 250", "ZAPPETTA", "ACESSORIO",
              "PRETO", "PAR", "O", "MOTO ACESSORIOS", 120, 0, "00", "01", 10, 59.90, F50, "S", "SIM",
              true),
      product(1107085, "MANETE FREIO ESQ FAN 125", "BRAXEL", "COMANDO", "CROMADO", "PC", "M",
              "MOTO PECAS", 110, 0, "00", "04", 0, 22.00, 0, "N", "SIM"),
      product(demo::kOutsideState, "CAPACETE FECHADO VISOR FUME 58", "ZAPPETTA", "CAPACETE",
              "PRETO FOSCO", "UN", "O", "MOTO ACESSORIOS", 130, 0, "60", "04", 15, 289.00,
              F50 | F80, "S", "SIM", true),
      product(1109107, "BAU TRASEIRO 41 LITROS", "ZAPPETTA", "ACESSORIO", "PRETO", "UN", "O",
              "MOTO ACESSORIOS", 120, 0, "00", "01", 10, 249.90, 0, "S", "SIM"),
      // Tyres and inner tubes.
      product(demo::kTyre, "PNEU 90/90-18 TRASEIRO MT", "RODANOVA", "PNEU", "", "UN", "M", "PNEUS",
              200, 0, "60", "04", 0, 219.90, F50 | F60 | F80, "S", "SIM", true),
      product(1311022, "PNEU 2.75-18 DIANTEIRO", "RODANOVA", "PNEU", "", "UN", "M", "PNEUS", 200, 0,
              "60", "04", 0, 169.00, F50 | F80, "N", "SIM"),
      product(demo::kTyreImported, "PNEU 100/80-17 RADIAL", "GIROPRESS", "PNEU", "", "UN", "M",
              "PNEUS", 200, 1, "00", "04", 15, 389.00, F70, "N", "SIM"),
      product(demo::kTyreBike, "PNEU ARO 26X1.95 CRAVO", "VELOMAR", "PNEU BIKE", "PRETO", "UN",
              "O", "PNEUS BIKE", 210, 0, "00", "01", 0, 54.90, F60, "N", "SIM"),
      product(demo::kCamara, "CAMARA AR 2.75/3.00-18", "RODANOVA", "CAMARA", "", "UN", "M",
              "CAMARAS", 220, 0, "60", "04", 0, 32.90, F50 | F80, "N", "SIM"),
      product(1321023, "CAMARA AR ARO 26 BICO FINO", "VELOMAR", "CAMARA BIKE", "", "UN", "O",
              "CAMARAS", 220, 0, "00", "01", 0, 19.90, 0, "N", "SIM"),
      // Lubricants.
      product(demo::kOil, "OLEO MOTOR 4T 20W50 1L", "LUBRIVANTE", "LUBRIFICANTE", "", "LT", "O",
              "LUBRIFICANTES", 300, 0, "60", "04", 0, 29.90, F60 | F70, "S", "SIM"),
      product(1411024, "OLEO SUSPENSAO 10W 500ML", "LUBRIVANTE", "LUBRIFICANTE", "", "FR", "O",
              "LUBRIFICANTES", 300, 0, "60", "04", 0, 34.50, 0, "N", "SIM"),
      product(demo::kGrease, "GRAXA LITIO MULTIUSO 500G", "LUBRIVANTE", "LUBRIFICANTE", "", "PT",
              "O", "LUBRIFICANTES", 300, 0, "60", "04", 0, 27.00, 0, "N", "NAO"),
      // Paint.
      product(demo::kPaint, "TINTA SPRAY PRETO FOSCO 400ML", "CORAMIX", "TINTA", "PRETO FOSCO",
              "UN", "M", "TINTAS", 400, 0, "00", "04", 5, 26.90, 0, "N", "SIM"),
      product(1511020, "TINTA SPRAY ALUMINIO RODAS 400ML", "CORAMIX", "TINTA", "ALUMINIO", "UN",
              "O", "TINTAS", 400, 0, "00", "01", 5, 28.90, F60, "N", "SIM"),
      // Bicycles, kits and bicycle parts.
      product(demo::kBicycle, "BICICLETA ARO 29 MTB 21V", "PEDALUX", "BICICLETA", "VERMELHA",
              "UN", "B", "BICICLETA", 500, 0, "00", "01", 10, 1299.00, F50 | F70, "S", "SIM", true),
      product(2111026, "BICICLETA ARO 20 INFANTIL", "PEDALUX", "BICICLETA", "AZUL", "UN", "B",
              "BICICLETA", 500, 0, "00", "01", 10, 649.00, 0, "S", "SIM"),
      product(demo::kBikeEletrica, "BICICLETA ELETRICA 350W ARO 26", "VOLTIRA",
              "BICICLETA ELETRICA", "CINZA", "UN", "B", "BICICLETA ELETRICA", 510, 0, "00", "01",
              15, 5490.00, 0, "S", "SIM"),
      product(demo::kKitAssembly, "KIT MONT QUADRO ARO 26 ALUMINIO", "PEDALUX", "KIT MONTAGEM",
              "PRATA", "KIT", "B", "KIT BICICLETA", 520, 0, "00", "01", 10, 899.00, 0, "N", "SIM"),
      product(demo::kUsedBike, "BICICLETA USADA ARO 26 REVISADA", "PEDALUX", "BICICLETA USADA",
              "VERDE", "UN", "B", "BICICLETA USADA", 1016, 0, "00", "08", 0, 450.00, 0, "N", "NAO"),
      product(2201028, "CORRENTE BIKE 116 ELOS 8V", "GIRAFLEX", "CORRENTE", "PRATA", "PC", "O",
              "BIKE PECAS", 530, 0, "00", "01", 5, 45.90, F50, "N", "SIM"),
      product(2202039, "CAMBIO TRASEIRO 7V", "GIRAFLEX", "CAMBIO", "PRETO", "PC", "O", "BIKE PECAS",
              530, 0, "00", "01", 5, 79.90, 0, "N", "SIM"),
      product(2203040, "SELIM CONFORT GEL", "VELOMAR", "SELIM", "PRETO", "PC", "O", "BIKE PECAS",
              530, 0, "00", "01", 5, 69.00, F70, "S", "SIM"),
      product(2204051, "PEDAL PLATAFORMA ALUMINIO", "GIRAFLEX", "PEDAL", "PRETO", "PAR", "O",
              "BIKE PECAS", 530, 0, "00", "01", 5, 89.90, 0, "N", "SIM"),
      // Imported suspension, a wheelbarrow, tools.
      product(demo::kImported, "AMORTECEDOR TRASEIRO GAS 320MM", "ZAPPETTA", "SUSPENSAO",
              "VERMELHO", "PC", "M", "MOTO PECAS", 110, 1, "00", "04", 15, 459.00, F50, "N", "SIM"),
      product(demo::kWheelbarrow, "CARRO MAO 60L CACAMBA REFORCADA", "FERRONI", "FERRAMENTA", "",
              "UN", "M", "UTILIDADES", 600, 0, "00", "04", 0, 239.00, 0, "N", "SIM"),
      product(4110029, "JOGO CHAVES COMBINADAS 8 PECAS", "BRAXEL", "FERRAMENTA", "", "JG", "O",
              "FERRAMENTAS", 610, 0, "00", "01", 10, 119.00, F60, "N", "SIM"),
      product(demo::kWithoutStock, "CADEADO TRAVA DISCO 10MM", "ZAPPETTA", "SEGURANCA", "AMARELO",
              "UN", "O", "MOTO ACESSORIOS", 120, 0, "00", "01", 10, 64.90, 0, "N", "SIM", false,
              true),
  };
}

// Further ordinary products: common parts for common models, codes x700000
// upwards (their last six digits never meet those of the hand-picked ones).
std::vector<DemoProduct> fillers() {
  // What a product needs beyond these fields, add() derives: the tax codes and IPI from filo, the
  // code, families and flags from the running number.
  struct Part {
    const char* nome;
    const char* tipo;
    const char* fabricante;
    const char* filo;
    const char* classe;
    int classId;
    double preco;
  };
  // Each of these twelve parts is crossed with the four models below, which gives 48 products;
  // preco is the price for the first model.
  static const std::array<Part, 12> motoParts{{
      {"ROLAMENTO RODA DIANT", "ROLAMENTO", "FERRONI", "M", "MOTO PECAS", 110, 21.90},
      {"JUNTA CABECOTE", "MOTOR", "QUIRAL", "M", "MOTO PECAS", 110, 17.50},
      {"KIT PISTAO ANEIS", "MOTOR", "QUIRAL", "M", "MOTO PECAS", 110, 139.00},
      {"DISCO EMBREAGEM JOGO", "EMBREAGEM", "BRAXEL", "M", "MOTO PECAS", 110, 64.90},
      {"LAMPADA FAROL H4 12V", "ELETRICA", "QUIRAL", "O", "MOTO PECAS", 110, 14.90},
      {"BATERIA 12V 5AH", "ELETRICA", "QUIRAL", "O", "MOTO PECAS", 110, 189.00},
      {"MANOPLA PAR", "COMANDO", "ZAPPETTA", "O", "MOTO ACESSORIOS", 120, 24.90},
      {"SETA DIANTEIRA", "ELETRICA", "ZAPPETTA", "O", "MOTO ACESSORIOS", 120, 29.90},
      {"BOBINA IGNICAO", "IGNICAO", "QUIRAL", "M", "MOTO PECAS", 110, 79.90},
      {"CORRENTE COMANDO", "MOTOR", "FERRONI", "M", "MOTO PECAS", 110, 44.90},
      {"TENSOR CORRENTE", "TRANSMISSAO", "FERRONI", "M", "MOTO PECAS", 110, 19.90},
      {"ALAVANCA CAMBIO", "COMANDO", "BRAXEL", "M", "MOTO PECAS", 110, 34.90},
  }};
  // There are as many models as leading digits in add(), so each model keeps one digit: CG 160
  // gets codes from 1700000, FAZER 250 codes from 4700000. A fifth model would break that pairing
  // and shift the codes of the products after it.
  static const std::array<const char*, 4> models{{"CG 160", "FAN 125", "BIZ 125", "FAZER 250"}};
  // Added once each, with no model in the name. All have filo "O", so they take the "00", "01" and
  // 5 side of the choices in add().
  static const std::array<Part, 8> bikeParts{{
      {"RAIO INOX ARO 26 JOGO", "RODA", "GIRAFLEX", "O", "BIKE PECAS", 530, 39.90},
      {"CUBO DIANTEIRO 36F", "RODA", "GIRAFLEX", "O", "BIKE PECAS", 530, 49.90},
      {"PASTILHA FREIO DISCO BIKE", "FREIO", "BRAXEL", "O", "BIKE PECAS", 530, 24.90},
      {"FAROL LED RECARREGAVEL", "ILUMINACAO", "VELOMAR", "O", "BIKE ACESSORIOS", 540, 59.90},
      {"BOMBA AR PORTATIL", "ACESSORIO", "VELOMAR", "O", "BIKE ACESSORIOS", 540, 44.90},
      {"GARRAFA SQUEEZE 600ML", "ACESSORIO", "VELOMAR", "O", "BIKE ACESSORIOS", 540, 19.90},
      {"PARALAMA PAR ARO 29", "ACESSORIO", "PEDALUX", "O", "BIKE ACESSORIOS", 540, 54.90},
      {"CAMPAINHA ALUMINIO", "ACESSORIO", "PEDALUX", "O", "BIKE ACESSORIOS", 540, 12.90},
  }};
  // Indexed by the running number modulo 8. With four models to a part, CG 160 lands on entries 0
  // and 4, both 0, so its products carry no family; FAN 125 alternates between F50 and F70.
  static const std::array<unsigned, 8> familyPattern{{0, F50, 0, F60 | F80, 0, F70, F90, 0}};

  std::vector<DemoProduct> out;
  // The running number of the product, shared by both loops below. Codes, families and flags all
  // follow from it, so a part inserted in the middle changes them for every later product; new
  // parts disturb least at the end of bikeParts.
  int n = 0;
  auto add = [&](const Part& part, const std::string& nome, double priceStep) {
    // The leading digit cycles through 1 to 4 while the last six digits grow by 11, so they stay
    // distinct whatever the leading digit: n = 5 gives 2700055, and the last product, n = 55,
    // gives 4700605.
    int codigo = (1 + n % 4) * 1000000 + 700000 + n * 11;
    bool monofasico = std::string(part.filo) == "M";
    // The moduli 5, 9 and 6 spread the flags in different rhythms, so that they occur in varied
    // combinations. For n = 3, ROLAMENTO RODA DIANT FAZER 250, the code is 4700033, the price
    // 21.90 + 6.00 = 27.90 and the families F60 | F80, with site "N", calcAuto "SIM" and
    // outsideState false.
    out.push_back(product(codigo, nome.c_str(), part.fabricante, part.tipo, "", "PC", part.filo,
                          part.classe, part.classId, 0, monofasico ? "60" : "00",
                          monofasico ? "04" : "01", monofasico ? 0 : 5,
                          part.preco + priceStep, familyPattern[n % familyPattern.size()],
                          n % 5 == 0 ? "S" : "N", n % 9 == 4 ? "NAO" : "SIM", n % 6 == 2));
    ++n;
  };
  for (const Part& part : motoParts)
    for (size_t m = 0; m < models.size(); ++m)
      add(part, std::string(part.nome) + " " + models[m], static_cast<double>(m) * 2.0);
  // The numbering goes on at n = 48, so the first of these gets the code 1700528.
  for (const Part& part : bikeParts) add(part, part.nome, 0.0);
  return out;
}

std::vector<DemoProduct> build() {
  std::vector<DemoProduct> all = handPicked();
  // The temporary vector lives until the loop ends and nobody else sees it, so its elements can be
  // moved out.
  for (DemoProduct& p : fillers()) all.push_back(std::move(p));
  std::sort(all.begin(), all.end(),
            [](const DemoProduct& a, const DemoProduct& b) { return a.codigo < b.codigo; });
  // Table product codes are built from the last six digits: they must differ.
  std::set<int> tails;
  // Checked over the joined list, so a clash between a hand-picked row and a generated one is
  // found as well as one within either group.
  for (const DemoProduct& p : all) {
    // insert() reports false in second when the tail is already there. A code listed twice fails
    // here too, having the same tail, so codes in the finished catalogue are unique.
    if (!stores::isOrdinary(p.codigo) || !tails.insert(p.codigo % 1000000).second)
      throw std::logic_error("demo catalogue: bad or clashing code " + std::to_string(p.codigo));
  }
  return all;
}

}  // namespace

const std::vector<DemoFamilyInfo>& demoFamilies() {
  using stores::Family;
  // The first code of a family comes from stores, so the demo data follows the ranges defined
  // there instead of repeating them.
  auto first = [](Family f) { return static_cast<int>(stores::firstCode(f)); };
  // Each row ties a family bit to the first code and the texts of the same family; the bit is what
  // DemoProduct::families is matched with, so the columns must stay in step.
  static const std::vector<DemoFamilyInfo> families{
      {kFamily50000, first(Family::T50000), "50000", "50"}, {kFamily60000, first(Family::T60000), "60000", "60"},
      {kFamily70000, first(Family::T70000), "70000", "70"}, {kFamily80000, first(Family::T80000), "80000", "80"},
      {kFamily90000, first(Family::T90000), "90000", "90"},
  };
  return families;
}

const std::vector<DemoProduct>& demoCatalogue() {
  // Built on the first call, and only once even if several threads arrive together. If build()
  // throws, the exception reaches the caller and the next call tries again.
  static const std::vector<DemoProduct> catalogue = build();
  return catalogue;
}

// Scans the whole list, which is short. The pointer leads into the static catalogue, so it stays
// valid and must not be freed; an unknown code gives nullptr, which the caller has to test for.
const DemoProduct* findDemoProduct(int codigo) {
  for (const DemoProduct& p : demoCatalogue())
    if (p.codigo == codigo) return &p;
  return nullptr;
}

}  // namespace schema

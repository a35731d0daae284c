// The store rule sets through the window: a product of each kind the rules
// tell apart is loaded at a store, the purchase data typed field by field
// and the 30-day price left; the fields then show the figures below.
//
// Every case types the same purchase: invoice 100,00, order 100,00 (90,00
// in the last ARVEL case), IPI 10, PIS 1, Cofins 5, freight 2, the ST of the
// case (none typed when empty) and the 30-day price 200,00; the ICMS credit
// rate is the 6,00 a product without an earlier calculation loads with.
// Common entry side: vIPI 10% of 100 = 10; PIS and Cofins on 100+10+ST:
// 1,1000 and 5,5000 (ST 0); freight 2% of (order + ST + IPI) = 2,2000;
// ICMS credit 6% of (invoice + IPI) = 6,6000.
//
// Derivations, one per rule set:
// - CalcularBravon, kNormal ("O"): the credit rate 6 becomes 3,5 -> 3,85;
//   factory 100+10+1,1+5,5+0+2,2 = 118,800, then + 3,85 = 122,650. ICMS 6,1%
//   of 200 - 3,85 = 8,35; PIS 0,65% of 200 - 1,1 = 0,20; Cofins 6 - 5,5 =
//   0,50; IRPJ 1,8% = 3,60; CSLL 1,2% = 2,40; expenses 17% = 34; Previdência
//   1,02% = 2,04. Cost 122,65+34+2,04+3,6+2,4+8,35+0,2+0,5 = 173,74; branch
//   122,65 + (0,2+0,5+8,35+2,04+2,4+3,6)/2 = 131,195 -> 131,20; margin
//   100 - 173,74*100/200 = 13,13.
// - CalcularKeldanor, kNormal: factory 100+10+6,6+0+2,2 = 118,800; ICMS 9%
//   of 200 = 18 (no credit); expenses 34; cost 170,80; branch 118,8 + 18/2 =
//   127,80; margin 100 - 85,4 = 14,60.
// - CalcularEstroval, kImported ("M", imported): factory with the entry PIS
//   and Cofins: 100+10+6,6+1,1+5,5+0+2,2 = 125,400; ICMS 18,91% of 200 =
//   37,82; PIS 1,65% of 200 - 1,1 = 2,20; Cofins 15,2 - 5,5 = 9,70; IRPJ 1,3%
//   = 2,60; CSLL 1,03% = 2,06; expenses 34; Previdência 2,04; cost 215,82;
//   branch leaves the ICMS out: 125,4 + (2,2+9,7+2,04+2,06+2,6)/2 = 134,70;
//   margin 100 - 107,91 = -7,91.
// - CalcularRdEstrova, kNormal: ICMS 10,7% of 200 = 21,40; cost 118,8 + 34 +
//   21,4 = 174,20; branch 118,8 + 10,7 = 129,50; margin 12,90.
// - CalcularDunavera, kNormal: the loaded PIS 1,65 and Cofins 7,6 stay:
//   2,20 and 9,70; ICMS 0; IRPJ 3,60, CSLL 2,40, Previdência 2,04, expenses
//   34; cost 118,8+34+2,04+3,6+2,4+2,2+9,7 = 172,74; branch 118,8 +
//   (2,2+9,7+2,04+2,4+3,6)/2 = 128,77; margin 13,63.
// - CalcularArvel, kNormal (CST 00): order = invoice, so CAT 50; ICMS 19% of
//   (50% of 200) - 6,6 = 12,40, halved by the CAT to 6,20; PIS 1,3 - 1,1 =
//   0,2 -> 0,10; Cofins 0,5 -> 0,25; IRPJ and CSLL 0,54% = 1,08 -> 0,54 each;
//   Previdência 4,6% = 9,2 -> 4,60; expenses 34 (no CAT); cost 118,8 + 34 +
//   4,6 + 0,54 + 0,54 + 6,2 + 0,1 + 0,25 = 165,03; branch 118,8 +
//   (0,1+0,25+6,2+4,6+0,54+0,54)/2 = 124,915 -> 124,91 (the double sum lies
//   just below the half); margin 100 - 82,515 = 17,485 -> 17,48.
//   With the order at 90: CAT 100*1,4/200*100 = 70, factory 108,600.
// - Grease at DUNAVERA and ESTROVAL: the IPI field is locked at 0 by the
//   load's run, so the IPI typed does not take (factory 100 + 0 + ICMS credit
//   + freight 2% of 100); ESTROVAL also zeroes the credit rate.
// - CalcularTabrelio (TABRELIO, VANTORIL): as DUNAVERA.
// - CalcularRd, RDP-1: ICMS 9,5% of 200 = 19; cost 171,80; branch 128,30;
//   margin 14,10. A negative ST zeroes the credit rate but not the ICMS.
// - CalcularOstrela, kTyreO (a tyre, CST 60, no "BICICLETA"): PIS and Cofins
//   keep the loaded 1,65 / 7,6 -> 2,20 / 9,70; ICMS 7,3% = 14,60; expenses
//   reduced 15% = 30; cost 118,8+30+14,6+2,2+9,7 = 175,30; branch 118,8 +
//   (2,2+9,7+14,6)/2 = 132,05; margin 12,35.
#include <algorithm>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "TestProducts.h"
#include "stores/StoreRegistry.h"
#include "support/MainWindow.h"

namespace stores {
// A store parameter shows as its code in the test log.
void PrintTo(const Store& s, std::ostream* os) { *os << s.code; }
}  // namespace stores

namespace pricingtest {
namespace {

struct RuleCase {
  const char* store;
  int product;
  const char* st;      // typed into eSubstituicao; "" types nothing there
  const char* pedido;  // typed into ePedido
  const char* expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.store << " " << c.product << " ST '" << c.st << "'"; }

const RuleCase kRuleCases[] = {
    {"BRAVON", kNormal, "", "100",
     "eICMS_Entrada=3,50 vICMS_Entrada=3,8500 eValorFabrica=122,650 eCAT=100,00 eICMS_Saida=6,10 vICMS_Saida=8,3500 ePIS_Saida=0,65 vPIS_Saida=0,2000 eCofins_Saida=3,00 vCofins_Saida=0,5000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=173,74 eFilial=131,20 eLucro=13,13"},
    {"BRAVON", kLineM, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=125,400 eCAT=100,00 eICMS_Saida=8,00 vICMS_Saida=9,4000 ePIS_Saida=0,65 vPIS_Saida=0,2000 eCofins_Saida=3,00 vCofins_Saida=0,5000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=177,54 eFilial=134,47 eLucro=11,23"},
    {"BRAVON", kLineM60, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=125,400 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,65 vPIS_Saida=0,2000 eCofins_Saida=3,00 vCofins_Saida=0,5000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=168,14 eFilial=129,77 eLucro=15,93"},
    {"BRAVON", kTyreM, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=1,02 eDespesas=15,00 eCusto=150,84 eFilial=119,82 eLucro=24,58"},
    {"BRAVON", kGrease, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=125,400 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=161,44 eFilial=126,42 eLucro=19,28"},
    {"BRAVON", kPaint, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=125,400 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,65 vPIS_Saida=0,2000 eCofins_Saida=3,00 vCofins_Saida=0,5000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=168,14 eFilial=129,77 eLucro=15,93"},
    {"BRAVON", kNormal, "5", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=124,200 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,65 vPIS_Saida=0,1500 eCofins_Saida=3,00 vCofins_Saida=0,2500 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=166,64 eFilial=128,42 eLucro=16,68"},
    {"BRAVON", kNormal, "-5", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,65 vPIS_Saida=0,2000 eCofins_Saida=3,00 vCofins_Saida=0,5000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=161,54 eFilial=123,17 eLucro=19,23"},
    {"KELDANOR", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=9,00 vICMS_Saida=18,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=170,80 eFilial=127,80 eLucro=14,60"},
    {"KELDANOR", kNormal, "5", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=117,300 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=151,30 eFilial=117,30 eLucro=24,35"},
    {"ESTROVAL", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=4,00 vICMS_Saida=8,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=179,40 eFilial=132,10 eLucro=10,30"},
    {"ESTROVAL", kLineM, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=171,40 eFilial=128,10 eLucro=14,30"},
    {"ESTROVAL", kImported, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=125,400 eCAT=100,00 eICMS_Saida=18,91 vICMS_Saida=37,8200 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=215,82 eFilial=134,70 eLucro=-7,91"},
    {"ESTROVAL", kTyreO, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=4,00 vICMS_Saida=8,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=15,00 eCusto=163,50 eFilial=126,15 eLucro=18,25"},
    {"ESTROVAL", kTyreBicycle, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=4,00 vICMS_Saida=8,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=15,00 eCusto=175,40 eFilial=132,10 eLucro=12,30"},
    {"ESTROVAL", kBicycle, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=4,00 vICMS_Saida=8,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,30 eCSLL=1,03 ePREVIDENCIA=1,02 eDespesas=15,00 eCusto=175,40 eFilial=132,10 eLucro=12,30"},
    {"ESTROVAL", kGrease, "", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=102,000 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=138,04 eFilial=103,02 eLucro=30,98"},
    {"RD-ESTROVA", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=10,70 vICMS_Saida=21,4000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=174,20 eFilial=129,50 eLucro=12,90"},
    {"DUNAVERA", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=172,74 eFilial=128,77 eLucro=13,63"},
    {"DUNAVERA", kGrease, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,0000 eValorFabrica=108,000 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=144,04 eFilial=109,02 eLucro=27,98"},
    {"ARVEL", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=50,00 eICMS_Saida=19,00 vICMS_Saida=6,2000 ePIS_Saida=0,65 vPIS_Saida=0,1000 eCofins_Saida=3,00 vCofins_Saida=0,2500 eIRPJ=0,54 eCSLL=0,54 ePREVIDENCIA=4,60 eDespesas=17,00 eCusto=165,03 eFilial=124,91 eLucro=17,48"},
    {"ARVEL", kLineM60, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=50,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,65 vPIS_Saida=0,1000 eCofins_Saida=3,00 vCofins_Saida=0,2500 eIRPJ=0,50 eCSLL=0,50 ePREVIDENCIA=4,10 eDespesas=17,00 eCusto=158,25 eFilial=121,52 eLucro=20,88"},
    {"ARVEL", kImported, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=50,00 eICMS_Saida=19,00 vICMS_Saida=6,2000 ePIS_Saida=0,65 vPIS_Saida=0,1000 eCofins_Saida=3,00 vCofins_Saida=0,2500 eIRPJ=0,54 eCSLL=0,54 ePREVIDENCIA=4,60 eDespesas=17,00 eCusto=167,53 eFilial=126,16 eLucro=16,24"},
    {"TABRELIO", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=172,74 eFilial=128,77 eLucro=13,63"},
    {"VANTORIL", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=1,80 eCSLL=1,20 ePREVIDENCIA=1,02 eDespesas=17,00 eCusto=172,74 eFilial=128,77 eLucro=13,63"},
    {"RDP-1", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=9,50 vICMS_Saida=19,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=171,80 eFilial=128,30 eLucro=14,10"},
    {"RDP-1", kNormal, "-5", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=112,200 eCAT=100,00 eICMS_Saida=9,50 vICMS_Saida=19,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=165,20 eFilial=121,70 eLucro=17,40"},
    {"RDQ-1", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=10,70 vICMS_Saida=21,4000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=174,20 eFilial=129,50 eLucro=12,90"},
    {"RD-QUIRO", kNormal, "5", "100",
     "eICMS_Entrada=0,00 vICMS_Entrada=0,0000 eValorFabrica=117,300 eCAT=100,00 eICMS_Saida=0,00 vICMS_Saida=0,0000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=151,30 eFilial=117,30 eLucro=24,35"},
    {"ROLDAMIR", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=10,70 vICMS_Saida=21,4000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=174,20 eFilial=129,50 eLucro=12,90"},
    {"OSTRELA", kNormal, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=7,30 vICMS_Saida=14,6000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=17,00 eCusto=167,40 eFilial=126,10 eLucro=16,30"},
    {"OSTRELA", kTyreO, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=7,30 vICMS_Saida=14,6000 ePIS_Saida=1,65 vPIS_Saida=2,2000 eCofins_Saida=7,60 vCofins_Saida=9,7000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=15,00 eCusto=175,30 eFilial=132,05 eLucro=12,35"},
    {"OSTRELA", kBicycle, "", "100",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=118,800 eCAT=100,00 eICMS_Saida=7,30 vICMS_Saida=14,6000 ePIS_Saida=0,00 vPIS_Saida=0,0000 eCofins_Saida=0,00 vCofins_Saida=0,0000 eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=15,00 eCusto=163,40 eFilial=126,10 eLucro=18,30"},
    {"ARVEL", kNormal, "", "90",
     "eICMS_Entrada=6,00 vICMS_Entrada=6,6000 eValorFabrica=108,600 eCAT=70,00 eICMS_Saida=19,00 vICMS_Saida=14,0000 ePIS_Saida=0,65 vPIS_Saida=0,1400 eCofins_Saida=3,00 vCofins_Saida=0,3500 eIRPJ=0,54 eCSLL=0,54 ePREVIDENCIA=4,60 eDespesas=17,00 eCusto=165,04 eFilial=119,82 eLucro=17,48"},
};

class StoreRuleSetTest : public testsupport::StoreTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(StoreRuleSetTest, TypedPurchaseGivesTheStoreFigures) {
  const RuleCase& c = GetParam();
  insertTestProducts(stores, stores.storePath(c.store));
  testsupport::MainWindow window(stores, testsupport::opening().at(c.store).lenient());
  window.load(c.product);
  window.fill("eNF", "100");
  window.fill("ePedido", c.pedido);
  window.fill("eIPI_Entrada", "10");
  if (*c.st)
    window.fill("eSubstituicao", c.st);
  else
    window.pass("eSubstituicao");
  window.fill("ePIS_Entrada", "1");
  window.fill("eCofins_Entrada", "5");
  window.fill("eFrete", "2");
  window.pass("eICMS_Entrada");
  window.fill("VlCalculado2", "200");
  expectFields(window, c.expected);
  EXPECT_TRUE(window.dialogs().failures().empty());
}

std::string caseName(const ::testing::TestParamInfo<RuleCase>& info) {
  std::string name = std::string(info.param.store) + "_" + std::to_string(info.param.product) + "_" +
                     std::to_string(info.index);
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(AllStores, StoreRuleSetTest, ::testing::ValuesIn(kRuleCases), caseName);

// The table above covers every store of the registry.
TEST(StoreRuleSetCases, EveryStoreOfTheRegistryHasACase) {
  for (const stores::Store& store : stores::kStores) {
    const bool covered = std::any_of(std::begin(kRuleCases), std::end(kRuleCases),
                                     [&](const RuleCase& c) { return c.store == store.code; });
    EXPECT_TRUE(covered) << store.code;
  }
}

// A used bicycle at every store: the entry rates it zeroes (PIS, Cofins,
// freight, ICMS credit; IPI locked at 0, so the IPI typed does not take) and
// every rate the store rules set are 0; expenses 10 %. Factory 100,000, cost
// 100 + 20 = 120,00, branch 100,00, margin 40,00.
class UsedBicycleTest : public testsupport::StoreTest, public ::testing::WithParamInterface<stores::Store> {};

TEST_P(UsedBicycleTest, EveryStoreRateIsZero) {
  const std::string store(GetParam().code);
  insertTestProducts(stores, stores.storePath(store));
  testsupport::MainWindow window(stores, testsupport::opening().at(store).lenient());
  window.load(kUsedBike);
  window.fill("eNF", "100");
  window.fill("ePedido", "100");
  window.fill("eIPI_Entrada", "10");
  window.fill("ePIS_Entrada", "1");
  window.fill("eCofins_Entrada", "5");
  window.fill("eFrete", "2");
  window.fill("VlCalculado2", "200");
  expectFields(window,
               "eIPI_Entrada=0,00 eSubstituicao=0,00 ePIS_Entrada=0,00 eCofins_Entrada=0,00 eFrete=0,00 "
               "eICMS_Entrada=0,00 eValorFabrica=100,000 eICMS_Saida=0,00 ePIS_Saida=0,00 eCofins_Saida=0,00 "
               "eIRPJ=0,00 eCSLL=0,00 ePREVIDENCIA=0,00 eDespesas=10,00 vDespesas=20,0000 eCusto=120,00 "
               "eFilial=100,00 eLucro=40,00");
  EXPECT_TRUE(window.w().eIPI_Entrada->readOnly());
}

INSTANTIATE_TEST_SUITE_P(AllStores, UsedBicycleTest, ::testing::ValuesIn(stores::kStores),
                         [](const ::testing::TestParamInfo<stores::Store>& info) {
                           std::string name(info.param.code);
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

// Which rate fields a rule set locks (read-only, grey, no tab stop) and
// which it leaves open for typing, after a load.
struct LockCase {
  const char* store;
  int product;
  const char* locked;
  const char* open;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.store << " " << c.product; }

const LockCase kLockCases[] = {
    {"BRAVON", kNormal, "eCAT eIPI_Saida eICMS_Saida ePIS_Saida eCofins_Saida eIRPJ eCSLL eDespesas ePREVIDENCIA eCusto eFilial eLucro",
     "eIPI_Entrada"},
    {"KELDANOR", kNormal, "ePIS_Saida eCofins_Saida eIRPJ eCSLL ePREVIDENCIA", "eICMS_Saida"},
    {"DUNAVERA", kNormal, "eICMS_Saida ePIS_Saida eCofins_Saida", "eIPI_Entrada"},
    {"DUNAVERA", kGrease, "eIPI_Entrada ePIS_Saida eCofins_Saida", ""},
    {"BRAVON", kGrease, "", "eIPI_Entrada"},
    {"OSTRELA", kTyreO, "eICMS_Saida eIRPJ eCSLL", "ePIS_Saida eCofins_Saida"},
    {"OSTRELA", kNormal, "ePIS_Saida eCofins_Saida", ""},
};

class RateLockTest : public testsupport::StoreTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(RateLockTest, RuleSetLocksItsRates) {
  const LockCase& c = GetParam();
  insertTestProducts(stores, stores.storePath(c.store));
  testsupport::MainWindow window(stores, testsupport::opening().at(c.store).lenient());
  window.load(c.product);
  std::istringstream locked(c.locked), open(c.open);
  for (std::string name; locked >> name;) {
    const ui::Control& f = window.w().control(name);
    // The output cost and the margin are results the clerk still reaches
    // with Tab; a locked rate is no tab stop.
    const bool result = name == "eCusto" || name == "eLucro";
    EXPECT_TRUE(f.readOnly() && f.tabStop() == result && f.color() == ui::colors::ReadOnlyGrey) << name << " locked";
  }
  for (std::string name; open >> name;) {
    const ui::Control& f = window.w().control(name);
    EXPECT_TRUE(!f.readOnly() && f.tabStop() && f.color() == ui::colors::White) << name << " open";
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, RateLockTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                           std::string name = std::string(info.param.store) + "_" +
                                              std::to_string(info.param.product);
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace pricingtest

// The price levels derived when the 30-day price is left, by code family
// and store, with the out-of-rule question of the 70 000 family answered
// through the dialogs.
//
// Derivations (each value written to its field and read back rounded):
// - 1 234 567, P2 100: P1 100 - 4,5 = 95,50; P3 102,50; P4 105,00; B5 = P4;
//   B6 105 x 1,05 = 110,25.
// - 5 000 001, P2 100: P1 97,00; P3 100/0,985 = 101,5228 -> 101,52; P4
//   101,52/0,985 = 103,066 -> 103,07 (from the rounded P3); B6 108,2235 ->
//   108,22.
// - 6 000 001: P1 99,00; P3 101,00; P4 101 + 1,01 = 102,01; B6 107,1105 ->
//   107,11.
// - 7 000 001 (Preco1_NR 100: reference 94): P2 94 asks nothing and leaves
//   P1 at the loaded 90,00; P3 94,94; P4 95,8894 -> 95,89. P2 95 asks: Yes
//   gives P1 94,05, P3 95,95, P4 96,9095 -> 96,91; No gives P1 100 - 7 =
//   93,00, P2 93 x 1,01 = 93,93, P3 94,8693 -> 94,87, P4 95,8187 -> 95,82.
// - 8 000 001 and 9 000 001, P2 100: P1, P3, P4 97,00; B6 101,85; VIPAL in
//   the caption keeps them at P2.
// The 30-day price shows what was typed until something writes it (the No
// answer does).
// - RDP-1, ROLDAMIR, RD-QUIRO: B5 = P2 x counter factor (20 -> 1,13: 22,60;
//   0,50 -> 2: 1,00), B6 = B5 x 1,1 (24,86; 1,10). RDQ-1 follows P4.
//   RD-ESTROVA: B5 = P3, B6 = P4.
#include <gtest/gtest.h>

#include "TestProducts.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"

namespace pricingtest {
namespace {

enum class Reply { None, Yes, No };

struct LevelCase {
  const char* name;
  const char* store;
  int code;
  const char* p2;
  Reply reply;  // the answer to the out-of-rule question; None: no question
  bool batch;   // SemConfirmacao set, as during the batch run
  const char* expected;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

const LevelCase kLevelCases[] = {
    {"Normal", "BRAVON", 1234567, "100", Reply::None, false,
     "VlCalculado1=95,50 VlCalculado2=100,00 VlCalculado3=102,50 VlCalculado4=105,00 VlBalcao5=105,00 "
     "VlBalcao6=110,25"},
    {"Family50000", "BRAVON", kTable50, "100", Reply::None, false,
     "VlCalculado1=97,00 VlCalculado3=101,52 VlCalculado4=103,07 VlBalcao5=103,07 VlBalcao6=108,22"},
    {"Promotion132", "BRAVON", kTabela50Promo132, "100", Reply::None, false,
     "ePromoNumerica=132 VlCalculado1=100,00 VlCalculado2=100,00 VlCalculado3=100,00 VlCalculado4=100,00 "
     "VlBalcao5=100,00 VlBalcao6=100,00"},
    {"Family60000", "BRAVON", kTable60, "100", Reply::None, false,
     "VlCalculado1=99,00 VlCalculado3=101,00 VlCalculado4=102,01 VlBalcao5=102,01 VlBalcao6=107,11"},
    {"Family70000WithinRule", "BRAVON", kTable70, "94", Reply::None, false,
     "VlCalculado1=90,00 VlCalculado2=94,00 VlCalculado3=94,94 VlCalculado4=95,89 VlBalcao5=95,89 "
     "VlBalcao6=100,68"},
    {"Family70000OutOfRuleYes", "BRAVON", kTable70, "95", Reply::Yes, false,
     "VlCalculado1=94,05 VlCalculado2=95,00 VlCalculado3=95,95 VlCalculado4=96,91 VlBalcao5=96,91 "
     "VlBalcao6=101,76"},
    {"Family70000OutOfRuleNo", "BRAVON", kTable70, "95", Reply::No, false,
     "VlCalculado1=93,00 VlCalculado2=93,93 VlCalculado3=94,87 VlCalculado4=95,82 VlBalcao5=95,82 "
     "VlBalcao6=100,61"},
    {"Family70000BatchAsksNothing", "BRAVON", kTable70, "95", Reply::None, true,
     "VlCalculado1=94,05 VlCalculado2=95,00 VlCalculado3=95,95 VlCalculado4=96,91"},
    {"Family70000Vipal", "BRAVON", kTable70Vipal, "94", Reply::None, false,
     "VlCalculado1=94,00 VlCalculado3=94,00 VlCalculado4=94,00 VlBalcao5=94,00 VlBalcao6=98,70"},
    {"Family80000", "BRAVON", kTable80, "100", Reply::None, false,
     "VlCalculado1=97,00 VlCalculado3=97,00 VlCalculado4=97,00 VlBalcao5=97,00 VlBalcao6=101,85"},
    {"Family90000", "BRAVON", kTable90, "100", Reply::None, false,
     "VlCalculado1=97,00 VlCalculado3=97,00 VlCalculado4=97,00 VlBalcao5=97,00 VlBalcao6=101,85"},
    {"Family80000Vipal", "BRAVON", kTable80Vipal, "100", Reply::None, false,
     "VlCalculado1=100,00 VlCalculado3=100,00 VlCalculado4=100,00 VlBalcao5=100,00 VlBalcao6=105,00"},
    {"CounterFactorRdp1", "RDP-1", kNormal, "20", Reply::None, false,
     "VlCalculado1=19,10 VlCalculado3=20,50 VlCalculado4=21,00 VlBalcao5=22,60 VlBalcao6=24,86"},
    {"CounterFactorBelowOne", "RDP-1", kNormal, "0,5", Reply::None, false,
     "VlCalculado1=0,48 VlCalculado4=0,53 VlBalcao5=1,00 VlBalcao6=1,10"},
    {"CounterFactorRoldamir", "ROLDAMIR", kNormal, "20", Reply::None, false, "VlBalcao5=22,60 VlBalcao6=24,86"},
    {"CounterFactorRdQuiro", "RD-QUIRO", kNormal, "20", Reply::None, false, "VlBalcao5=22,60 VlBalcao6=24,86"},
    {"CounterFollowsP4AtRdq1", "RDQ-1", kNormal, "20", Reply::None, false, "VlBalcao5=21,00 VlBalcao6=22,05"},
    {"CounterIsP3AndP4AtRdEstrova", "RD-ESTROVA", kNormal, "100", Reply::None, false,
     "VlCalculado3=102,50 VlCalculado4=105,00 VlBalcao5=102,50 VlBalcao6=105,00"},
};

class PriceLevelTest : public testsupport::StoreTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PriceLevelTest, LeavingThe30DayPriceDerivesTheOtherLevels) {
  const LevelCase& c = GetParam();
  insertTestProducts(stores, stores.storePath(c.store));
  testsupport::MainWindow window(stores, testsupport::opening().at(c.store).lenient());
  window.load(c.code);
  workspace::state().SemConfirmacao = c.batch;
  if (c.reply != Reply::None) window.dialogs().queue(c.reply == Reply::Yes ? ui::MsgButton::Yes : ui::MsgButton::No);
  window.fill("VlCalculado2", c.p2);
  expectFields(window, c.expected);

  constexpr const char* kQuestion = "Valor fora da regra, deseja continuar?";
  EXPECT_EQ(window.shownCount(kQuestion), c.reply == Reply::None ? 0 : 1);
  for (const auto& d : window.dialogs().shown())
    if (d.text == kQuestion) {
      EXPECT_EQ(d.caption, "Confirmação");
      EXPECT_EQ(d.buttons, (ui::MsgButtons{ui::MsgButton::Yes, ui::MsgButton::No}));
    }
  EXPECT_TRUE(window.dialogs().failures().empty());
  if (c.code >= 7000000 && c.code <= 7999999) {
    // The 70 000 family ends in the cash price, its text selected.
    EXPECT_EQ(window.w().focused(), window.w().VlCalculado1);
    EXPECT_EQ(window.w().VlCalculado1->selLength(), static_cast<int>(window.text("VlCalculado1").size()));
  }
}

INSTANTIATE_TEST_SUITE_P(Families, PriceLevelTest, ::testing::ValuesIn(kLevelCases),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pricingtest

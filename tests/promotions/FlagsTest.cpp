// The product flags: the Flags dialog driven as a person (keys, tab order,
// Ok and Cancel), the two promotion codes of the main window with their
// question, and the batch run's writer; n_promocao read back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "promotions/PersonClicks.h"
#include "promotions/ProductFlags.h"
#include "promotions/TFormFlags.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "workspace/ProcessState.h"
#include "workspace/TFormPrincipal.h"

namespace promotionstest {
namespace {

namespace demo = schema::demo;
using testperson::clickWithMouse;
using testsupport::MainWindow;

constexpr long long kProduct = demo::kWalkThrough;

// One row's flag columns. The defaulted comparison covers all six, so an expected value also
// proves that the columns a test did not touch kept their contents.
struct Flags {
  long long f1, f2, f3, f4, f5;
  std::string abc;
  bool operator==(const Flags&) const = default;
};

// Lets a failed comparison print both rows as readable values.
std::ostream& operator<<(std::ostream& o, const Flags& f) {
  return o << f.f1 << ", " << f.f2 << ", " << f.f3 << ", " << f.f4 << ", " << f.f5 << ", '" << f.abc << "'";
}

// Works on the main store's database: store() sets the row a test starts from, the window or the
// writer changes it, and stored() reads it back from the database rather than from the window.
class ProductFlags : public testsupport::StoreTest {
 protected:
  std::string bravon = stores.mainStorePath();

  void store(long long produto, const Flags& f) {
    // Overwrites the product's row or makes one, so a test does not depend on what the catalogue
    // put there.
    stores.execute(bravon,
                   "update or insert into n_promocao (produto, flag1, flag2, flag3, flag4, flag5, flag_abc) "
                   "values (:p, :f1, :f2, :f3, :f4, :f5, :abc) matching (produto)",
                   {{"p", produto}, {"f1", f.f1}, {"f2", f.f2}, {"f3", f.f3}, {"f4", f.f4}, {"f5", f.f5}, {"abc", f.abc}});
  }
  Flags stored(long long produto) {
    const auto r = stores.queryRow(bravon, "select * from n_promocao where produto = :p", {{"p", produto}});
    return {r.asInt("flag1"), r.asInt("flag2"), r.asInt("flag3"), r.asInt("flag4"), r.asInt("flag5"),
            r.asString("flag_abc")};
  }
  // The dialog, driven by `person` while it is shown.
  void flagsDialog(testsupport::MainWindow& win, std::function<void(promotions::TFormFlags&)> person) {
    // The handler has to be in place before the click, because the click opens the dialog and the
    // handler is what acts in it. The cast is unchecked and relies on btFlags opening a
    // TFormFlags.
    win.onModal([&](ui::Form& f) { person(static_cast<promotions::TFormFlags&>(f)); });
    clickWithMouse(*win.w().btFlags);
  }
};

// Keys as a person types them into the focused control of a dialog.
void type(ui::Form& f, const std::string& text) { ui::runEvent([&] { f.typeText(text); }); }
// Backspace and Enter are sent with their character as well as their key code; `ch` stays 0 for a
// key without one.
void press(ui::Form& f, ui::Key key, char32_t ch = 0) { ui::runEvent([&] { f.pressKey(key, {}, ch); }); }

// The starting flags have one digit each, so a single Backspace empties each edit.
TEST_F(ProductFlags, EmptiedEditsAndTheEmptyClassWriteZerosAndNoClass) {
  store(kProduct, {1, 2, 3, 4, 5, "B"});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  flagsDialog(win, [](promotions::TFormFlags& d) {
    EXPECT_EQ(d.caption(), "Flags");
    EXPECT_TRUE(d.dialogBorder());
    EXPECT_TRUE(d.centered());
    EXPECT_EQ(d.eFlag3->text(), "3");
    EXPECT_EQ(d.eFlagAbc->text(), "B");
    for (ui::LabeledEdit* e : {d.eFlag1, d.eFlag2, d.eFlag3, d.eFlag4, d.eFlag5}) {
      clickWithMouse(*e);
      press(d, ui::Key::Backspace, ui::kBackspaceChar);
    }
    // The first entry of the list is the empty class, as the stored "" below confirms.
    ui::runEvent([&] { d.eFlagAbc->select(0); });
    clickWithMouse(*d.btOk);
  });
  // In the dialog an emptied edit means zero. This differs from GravarFlags, where an empty text
  // keeps the column.
  EXPECT_EQ(stored(kProduct), (Flags{0, 0, 0, 0, 0, ""}));
  // The window's own copies must follow Ok without the product being loaded again.
  EXPECT_EQ(win.w().FlagsProduto.Flag3, 0);
  EXPECT_EQ(win.w().PromocaoNumericaAtual, 0);
}

// The first typing replaces the stored "1", since the edit then reads 78 and not 178. Of "90" only
// the 9 still fits, which gives 789.
TEST_F(ProductFlags, LettersAreDroppedAndEnterWalksTheTabOrder) {
  store(kProduct, {1, 2, 3, 4, 5, "B"});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  std::vector<std::string> walk;
  flagsDialog(win, [&](promotions::TFormFlags& d) {
    clickWithMouse(*d.eFlag1);
    type(d, "7x8");
    EXPECT_EQ(d.eFlag1->text(), "78");
    type(d, "90");
    EXPECT_EQ(d.eFlag1->text(), "789") << "at most three characters";
    // Four Enters lead from eFlag1 to the Ok button; eFlag4 and eFlag5 are not stops on the way.
    for (int i = 0; i < 4; ++i) {
      press(d, ui::Key::Enter, ui::kEnterChar);
      walk.push_back(d.focused() ? d.focused()->name() : "");
    }
    ui::runEvent([&] { d.eFlagAbc->selectText("C"); });
    clickWithMouse(*d.btOk);
  });
  EXPECT_EQ(walk, (std::vector<std::string>{"eFlag2", "eFlag3", "eFlagAbc", "btOk"}));
  EXPECT_EQ(stored(kProduct), (Flags{789, 2, 3, 4, 5, "C"}));
  EXPECT_EQ(win.w().PromocaoComissaoAtual, 789);
}

// Checks the row and the window's copy, as the typed 99 could leak into either one.
TEST_F(ProductFlags, CancelWritesNothing) {
  store(kProduct, {1, 2, 3, 4, 5, "B"});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  flagsDialog(win, [](promotions::TFormFlags& d) {
    clickWithMouse(*d.eFlag2);
    type(d, "99");
    clickWithMouse(*d.Button2);
  });
  EXPECT_EQ(stored(kProduct), (Flags{1, 2, 3, 4, 5, "B"}));
  EXPECT_EQ(win.w().FlagsProduto.Flag2, 2);
}

// Leaving the edit for eNF raises the question. After No the row keeps 3 while the edit still
// differs from it, so entering and leaving again without typing asks a second time. Yes then turns
// 4, 3, 7, 8, 9 into 4, 5, 7, 8, 9.
TEST_F(ProductFlags, TheNumericPromotionAsksAgainAfterNoAndWritesOnlyFlag2AfterYes) {
  store(kProduct, {4, 3, 7, 8, 9, "A"});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  ASSERT_EQ(w.ePromoNumerica->text(), "3");
  clickWithMouse(*w.ePromoNumerica);
  win.typeKeys("5");
  // Forgets boxes shown up to here, so the counts below cover the questions alone. The answer is
  // queued before the click because the click itself brings the question.
  win.dialogs().clearShown();
  win.dialogs().queue(ui::MsgButton::No);
  clickWithMouse(*w.eNF);
  ASSERT_EQ(win.dialogs().shown().size(), 1u);
  EXPECT_EQ(win.dialogs().shown()[0].text, "Confirma a altaração da promoção numérica?");
  EXPECT_EQ(win.dialogs().shown()[0].caption, "Confirmação");
  EXPECT_EQ(stored(kProduct).f2, 3);

  win.dialogs().queue(ui::MsgButton::Yes);
  clickWithMouse(*w.ePromoNumerica);
  clickWithMouse(*w.eNF);
  // Counted since clearShown: the question answered No and the one answered Yes.
  EXPECT_EQ(win.dialogs().shown().size(), 2u) << "asked again";
  EXPECT_EQ(stored(kProduct), (Flags{4, 5, 7, 8, 9, "A"}));
  EXPECT_EQ(win.w().PromocaoNumericaAtual, 5);
}

// The row starts with different numbers in each column, so writing the code to flag2 instead of
// flag1 would show: only the 4 may become 6.
TEST_F(ProductFlags, TheCommissionPromotionWritesOnlyFlag1) {
  store(kProduct, {4, 3, 7, 8, 9, "A"});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  win.dialogs().setLenient(true);
  win.load(kProduct);
  auto& w = win.w();
  clickWithMouse(*w.ePromoComissao);
  win.typeKeys("6");
  win.dialogs().clearShown();
  win.dialogs().queue(ui::MsgButton::Yes);
  clickWithMouse(*w.eNF);
  ASSERT_EQ(win.dialogs().shown().size(), 1u);
  EXPECT_EQ(win.dialogs().shown()[0].text, "Confirma a altaração da promoção de comissão?");
  EXPECT_EQ(stored(kProduct), (Flags{6, 3, 7, 8, 9, "A"}));
  EXPECT_EQ(win.w().PromocaoComissaoAtual, 6);
}

// `flags` needs five entries, as the test indexes 0 to 4 unchecked. An empty entry keeps its
// column; for `abc` it is "-" that keeps the class, while "" clears it. `name` becomes part of the
// test's name, so it must be unique and hold no blanks.
struct WriterCase {
  const char* name;
  long long produto;
  std::vector<std::string> flags;
  const char* abc;
  Flags expected;  // of the walk-through product afterwards
};
void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

// Must stand before kWriters, which copies it during initialization.
const Flags kBefore{1, 2, 3, 4, 5, "B"};
// In OnlyFlag2 the "7" turns 1, 2, 3, 4, 5 into 1, 7, 3, 4, 5 and leaves class B. CodeZero gives a
// value for each column, yet product code 0 must write nothing.
const WriterCase kWriters[] = {
    {"OnlyFlag2", kProduct, {"", "7", "", "", ""}, "-", {1, 7, 3, 4, 5, "B"}},
    {"FlagsAndClass", kProduct, {"11", "", "13", "", ""}, "C", {11, 2, 13, 4, 5, "C"}},
    {"AnEmptyClassOnly", kProduct, {"", "", "", "", ""}, "", {1, 2, 3, 4, 5, ""}},
    {"NothingGiven", kProduct, {"", "", "", "", ""}, "-", kBefore},
    {"CodeZero", 0, {"9", "9", "9", "9", "9"}, "A", kBefore},
};

// The base fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FlagsWriter : public ProductFlags, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FlagsWriter, WritesOnlyTheGivenColumns) {
  const WriterCase& c = GetParam();
  store(kProduct, kBefore);
  // Counted after store(), which may itself add a row. An equal count at the end shows that code 0
  // made no row of its own.
  const long long rows = stores.queryInt(bravon, "select count(*) from n_promocao");
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  promotions::GravarFlags(win.w(), c.produto, c.flags[0], c.flags[1], c.flags[2], c.flags[3], c.flags[4], c.abc);
  EXPECT_EQ(stored(kProduct), c.expected);
  EXPECT_EQ(stores.queryInt(bravon, "select count(*) from n_promocao"), rows);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlagsWriter, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// The row is deleted first so that the writer has to insert. With no earlier values to keep, the
// empty texts give 0 and "-" gives an empty class.
TEST_F(ProductFlags, TheWriterMakesANewRowWithTheDefaultsForTheOtherColumns) {
  stores.execute(bravon, "delete from n_promocao where produto = :p", {{"p", demo::kWithoutStock}});
  testsupport::MainWindow win(stores, testsupport::opening().grantingTables());
  promotions::GravarFlags(win.w(), demo::kWithoutStock, "", "7", "", "", "", "-");
  EXPECT_EQ(stored(demo::kWithoutStock), (Flags{0, 7, 0, 0, 0, ""}));
}

}  // namespace
}  // namespace promotionstest

// What the clerk reads, with real keys in the Qt front end: a number longer
// than its field holds is refused key by key, a long value shows whole once
// the field is left, and a price of zero shows "sem cálculo" and saves
// nothing.
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "QtMainWindow.h"
#include "qtview/FormView.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "support/Sql.h"
#include "workspace/TFormPrincipal.h"

namespace qtwindowtest {
namespace {

namespace demo = schema::demo;

std::filesystem::path screenshot(const std::string& name) {
  // Creating the folder on every call lets any test run alone on a fresh build tree; a folder
  // already there is no error.
  std::filesystem::create_directories(PRELVANTO_SCREENSHOT_DIR);
  return std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / name;
}

// The widget's text fits inside it in the font it is drawn with.
bool showsWhole(const QLineEdit& e) {
  // Text margins come off the width first, then 4 pixels of spare room: with no margins, a 100
  // pixel field passes a text of at most 96.
  return QFontMetrics(e.font()).horizontalAdvance(e.text()) <= e.width() - e.textMargins().left() -
                                                                   e.textMargins().right() - 4;
}

struct LongCase {
  // Ends both the test's name and its screenshot's file name, so it must be unique and hold only
  // letters, digits or underscores.
  const char* name;
  const char* keys;
  const char* shown;
};

class LongNumbers : public testsupport::StoreTest, public testing::WithParamInterface<LongCase> {};

TEST_P(LongNumbers, AreTakenUpToTheColumnAndShowWholeWhenLeft) {
  const LongCase& c = GetParam();
  QtMainWindow win(stores, "TABRELIO");
  win.load(demo::kWalkThrough);
  win.click("eNF");
  // Selects the value already in the field so that the keys replace it instead of adding to it.
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QString::fromUtf8(c.keys));
  // Leaving the field comes before the checks, since the value is formatted and fitted only then.
  win.key(Qt::Key_Tab);
  auto* e = win.widgetAs<QLineEdit>("eNF");
  // The model's text and the widget's are compared separately, so a widget left with stale text
  // fails even when the model is right.
  EXPECT_EQ(win.text("eNF"), c.shown);
  EXPECT_EQ(e->text().toStdString(), c.shown);
  EXPECT_TRUE(showsWhole(*e)) << e->font().pointSizeF();
  // These follow from the typed value and have no expected number here: each widget must match its
  // model and fit.
  for (const char* derived : {"vIPI_Entrada", "eValorFabrica", "eCusto", "eLucro"}) {
    auto* d = win.widgetAs<QLineEdit>(derived);
    EXPECT_EQ(d->text().toStdString(), win.text(derived)) << derived;
    EXPECT_TRUE(showsWhole(*d)) << derived << " " << d->text().toStdString();
  }
  EXPECT_TRUE(qtview::saveScreenshot(win.view(), screenshot(std::string("long-number-") + c.name + ".png").string()));
}

// Of eighteen digits the first thirteen stay, 1234567890123, and the other five are refused. Eight
// digits fit untouched. A third decimal can be typed, but 12,345 is rounded to 12,35.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongNumbers,
    testing::Values(LongCase{"EighteenDigits", "123456789012345678", "1.234.567.890.123,00"},
                    LongCase{"EightDigits", "12345678", "12.345.678,00"},
                    LongCase{"ThirdDecimal", "12,345", "12,35"}),
    [](const testing::TestParamInfo<LongCase>& info) { return std::string(info.param.name); });

TEST(NothingWrongShown, AZeroPriceShowsNoMarginAndF5SavesNothing) {
  testsupport::StoreFixture stores;
  QtMainWindow win(stores, "TABRELIO");
  // Taken before the load, so a write by any later step shows up in the last comparison.
  const std::string before = testsupport::writtenTablesText(stores.storePath("TABRELIO"));
  win.load(demo::kWalkThrough);
  win.click("VlCalculado2");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QStringLiteral("180"));
  win.key(Qt::Key_Return);
  // A real margin must stand first; otherwise "sem cálculo" below would not prove that the zero
  // replaced it.
  ASSERT_EQ(win.text("eLucro"), "24,92");
  win.click("VlCalculado2");
  win.key(Qt::Key_A, Qt::ControlModifier);
  win.type(QStringLiteral("0"));
  // Pressed with the zero still being edited, without Enter or Tab before it.
  win.key(Qt::Key_F5);
  EXPECT_EQ(win.widgetAs<QLineEdit>("eLucro")->text().toStdString(), "sem cálculo");
  EXPECT_EQ(win.widgetAs<QLineEdit>("eCusto")->text().toStdString(), "sem cálculo");
  EXPECT_TRUE(showsWhole(*win.widgetAs<QLineEdit>("eLucro")));
  // Stops the test here when no message came, as back() on an empty vector is undefined.
  ASSERT_FALSE(win.shownTexts().empty());
  EXPECT_EQ(win.shownTexts().back(),
            "Cálculo impossível: o campo \"30 dias\" deve ser maior que zero. Nada foi gravado.");
  EXPECT_EQ(testsupport::writtenTablesText(stores.storePath("TABRELIO")), before);
  EXPECT_TRUE(qtview::saveScreenshot(win.view(), screenshot("zero-price-not-calculated.png").string()));
}

}  // namespace
}  // namespace qtwindowtest

// The main window with a loaded product as the Qt front end shows it: an
// ordinary product and an imported one (with its dollar quotes), written as
// screenshots under the build folder, and read back for what a person would
// see wrong: controls of the same container lying over one another, and
// label texts wider than their labels (cut, or running into the next one).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "promotions/PersonClicks.h"
#include "qtview/FormView.h"
#include "qtview/QtFrontEnd.h"
#include "qtview/Screenshot.h"
#include "schema/DemoCatalogue.h"
#include "support/MainWindow.h"
#include "ui/Controls.h"
#include "workspace/TFormPrincipal.h"

namespace footertest {
namespace {

namespace demo = schema::demo;
using testsupport::MainWindow;

struct Shot {
  const char* name;
  const char* store;
  long long product;
  bool generalFooter;  // "Rodapé Geral" clicked after the load
  const char* file;    // nullptr: general-footer.png of GeneralFooterTest shows it
};
void PrintTo(const Shot& s, std::ostream* os) { *os << s.name; }

const Shot kShots[] = {
    // KELDANOR's last arrival of the walk-through product has the longest
    // supplier name of the demo.
    {"OrdinaryProduct", "KELDANOR", demo::kWalkThrough, false, "main-window-loaded.png"},
    {"ImportedProduct", "BRAVON", demo::kImported, false, "main-window-imported.png"},
    {"GeneralFooter", "ESTROVAL", demo::kWalkThrough, true, nullptr},
};

bool intersect(const ui::Geometry& a, const ui::Geometry& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The panels that are meant to lie over the working area while they show.
bool liesOver(const ui::Control& c) { return c.name() == "panCompras" || c.name() == "Panel1"; }

// Pairs of showing controls of the same container whose rectangles share
// any point.
std::vector<std::string> overlaps(const ui::Form& form) {
  std::vector<std::string> found;
  std::vector<const ui::Control*> roots;
  for (const ui::Control* c : form.controls())
    if (!c->parent()) roots.push_back(c);
  auto check = [&found](const std::vector<const ui::Control*>& level) {
    for (std::size_t i = 0; i < level.size(); ++i)
      for (std::size_t j = i + 1; j < level.size(); ++j)
        if (level[i]->showing() && level[j]->showing() && !liesOver(*level[i]) && !liesOver(*level[j]) &&
            intersect(level[i]->geometry(), level[j]->geometry()))
          found.push_back(level[i]->name() + " / " + level[j]->name());
  };
  check(roots);
  for (const ui::Control* c : form.controls()) {
    if (c->children().empty() || !c->showing()) continue;
    check({c->children().begin(), c->children().end()});
  }
  return found;
}

// The text a label shows: the model's caption without a mnemonic's "&"
// (the widget's own text may carry the underline's markup).
QString shownText(const ui::Control& c, const QLabel& label) {
  if (c.kind() != ui::ControlKind::Label) return label.text();
  return QString::fromStdString(static_cast<const ui::Label&>(c).shownCaption());
}

// Showing labels, check boxes and radio buttons whose text is wider than
// the control leaves for it.
std::vector<std::string> cutTexts(const ui::Form& form, const qtview::FormView& view) {
  std::vector<std::string> found;
  for (const ui::Control* c : form.controls()) {
    if (!c->showing() || c->caption().empty()) continue;
    const QWidget* widget = view.widgetOf(c->name());
    int needed = 0;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
      needed = QFontMetrics(label->font()).horizontalAdvance(shownText(*c, *label));
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
             button && (c->kind() == ui::ControlKind::CheckBox || c->kind() == ui::ControlKind::RadioButton)) {
      // The box or circle, the spacing, then the text.
      const bool radio = c->kind() == ui::ControlKind::RadioButton;
      const QStyle* style = button->style();
      needed = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr,
                                  button) +
               style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                  nullptr, button) +
               QFontMetrics(button->font()).horizontalAdvance(button->text());
    } else
      continue;
    if (needed > widget->width())
      found.push_back(c->name() + " \"" + c->caption() + "\" needs " + std::to_string(needed) + " of " +
                      std::to_string(widget->width()));
  }
  return found;
}

// Where a label's text is drawn: its first and last column, by its
// alignment.
struct Extent {
  int from, to;
};
Extent textExtent(const ui::Control& c, int textWidth) {
  const ui::Geometry& g = c.geometry();
  switch (c.alignment()) {
    case ui::Align::Right: return {g.left + g.width - textWidth, g.left + g.width};
    case ui::Align::Center: return {g.left + (g.width - textWidth) / 2, g.left + (g.width + textWidth) / 2};
    default: return {g.left, g.left + textWidth};
  }
}

// Pairs of showing labels of the same container, on the same line, whose
// texts come closer than a blank's width: they read as one ("80 000À
// VISTA").
std::vector<std::string> touchingLabels(const ui::Form& form, const qtview::FormView& view) {
  struct Drawn {
    const ui::Control* control;
    Extent extent;
    int blank;
  };
  std::vector<Drawn> drawn;
  for (const ui::Control* c : form.controls()) {
    if (c->kind() != ui::ControlKind::Label || !c->showing() || c->caption().empty()) continue;
    const auto* label = qobject_cast<const QLabel*>(view.widgetOf(c->name()));
    if (!label) continue;
    const QFontMetrics metrics(label->font());
    // Blanks at either end are not seen ("1234567 " before the name).
    const QString text = shownText(*c, *label).trimmed();
    drawn.push_back({c, textExtent(*c, metrics.horizontalAdvance(text)), metrics.horizontalAdvance(' ')});
  }
  std::vector<std::string> found;
  for (std::size_t i = 0; i < drawn.size(); ++i)
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      const Drawn &a = drawn[i], &b = drawn[j];
      if (a.control->parent() != b.control->parent()) continue;
      const ui::Geometry &ga = a.control->geometry(), &gb = b.control->geometry();
      if (ga.top >= gb.top + gb.height || gb.top >= ga.top + ga.height) continue;
      const int gap = std::max(a.extent.from, b.extent.from) - std::min(a.extent.to, b.extent.to);
      if (gap < 2 * std::max(a.blank, b.blank))
        found.push_back(a.control->name() + " \"" + a.control->caption() + "\" / " + b.control->name() + " \"" +
                        b.control->caption() + "\"");
    }
  return found;
}

class WindowLayout : public testsupport::StoreTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(WindowLayout, ScreenshotWithALoadedProductShowsNothingOverlappedOrCut) {
  const Shot& shot = GetParam();
  testsupport::MainWindow win(stores, testsupport::opening().at(shot.store).grantingTables());
  win.dialogs().setLenient(true);
  win.load(shot.product);
  auto& w = win.w();
  ASSERT_EQ(w.lblCodigo->caption(), std::to_string(shot.product) + " ");
  if (shot.generalFooter) testperson::clickWithMouse(*w.Button7);
  ASSERT_EQ(w.panCompras->visible(), shot.generalFooter);
  qtview::QtFrontEnd qt;
  qtview::FormView view(qt, w, nullptr);
  view.renderAll();
  view.resize(w.geometry().width, w.geometry().height);
  view.show();
  QApplication::processEvents();

  if (shot.file) {
    const std::filesystem::path path = std::filesystem::path(PRELVANTO_SCREENSHOT_DIR) / shot.file;
    std::filesystem::remove(path);
    ASSERT_TRUE(qtview::saveScreenshot(view, path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
  }

  for (const std::string& o : overlaps(w)) ADD_FAILURE() << "overlap: " << o;
  for (const std::string& c : cutTexts(w, view)) ADD_FAILURE() << "cut: " << c;
  for (const std::string& t : touchingLabels(w, view)) ADD_FAILURE() << "touching: " << t;
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WindowLayout, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });

// The windows the main window opens over a loaded product, as the Qt front
// end shows them: the product search with a list typed into, and the
// thirteen stores side by side.
struct DialogShot {
  const char* name;
  ui::Key key;         // pressed in the code field (after the load, for F7)
  const char* typed;   // typed into the window's first field ("" for none)
  bool afterLoad;
};
void PrintTo(const DialogShot& s, std::ostream* os) { *os << s.name; }

const DialogShot kDialogs[] = {
    {"ProductSearch", ui::Key::F2, "ca", false},
    {"AllStores", ui::Key::F7, "", true},
};

class DialogLayout : public testsupport::StoreTest, public ::testing::WithParamInterface<DialogShot> {};

TEST_P(DialogLayout, ShowsNothingOverlappedOrCut) {
  const DialogShot& shot = GetParam();
  MainWindow win(stores, testsupport::opening().at("ESTROVAL").grantingTables());
  win.dialogs().setLenient(true);
  if (shot.afterLoad) win.load(demo::kWalkThrough);
  else win.focus("eCodigo");
  bool checked = false;
  win.onModal([&](ui::Form& dialog) {
    if (*shot.typed) ui::runEvent([&] { dialog.typeText(shot.typed); });
    qtview::QtFrontEnd qt;
    qtview::FormView view(qt, dialog, nullptr);
    view.renderAll();
    view.resize(dialog.geometry().width, dialog.geometry().height);
    view.show();
    QApplication::processEvents();
    for (const std::string& o : overlaps(dialog)) ADD_FAILURE() << "overlap: " << o;
    for (const std::string& c : cutTexts(dialog, view)) ADD_FAILURE() << "cut: " << c;
    for (const std::string& t : touchingLabels(dialog, view)) ADD_FAILURE() << "touching: " << t;
    checked = true;
  });
  win.press(shot.key);
  EXPECT_TRUE(checked) << "the window opened";
}

INSTANTIATE_TEST_SUITE_P(Windows, DialogLayout, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace footertest

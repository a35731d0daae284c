// The Win32 front end's grid (a list view over the grid's source) and its
// charts (drawn with GDI), under Wine on the virtual display: the rows the
// source holds show, the person's keys move the current row and column and
// edit a cell through the model, and a screenshot shows both charts,
// checked for what they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Picture.h"
#include "Win32Input.h"
#include "ui/Controls.h"
#include "ui/Form.h"
#include "ui/LineChart.h"
#include "winview/FormWindow.h"
#include "winview/Screenshot.h"
#include "winview/WinFrontEnd.h"

namespace {

using namespace win32test;

// A batch list of two rows, as the grid's source: codes and prices.
class ListSource : public ui::GridSource {
 public:
  std::vector<std::map<std::string, std::string>> rows{{{"Codigo", "1234567"}, {"Preco", "10,00"}},
                                                       {{"Codigo", "1310011"}, {"Preco", "20,00"}}};
  int current = 0;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  int currentRow() const override { return current; }
  void setCurrentRow(int row) override { current = row; }
  std::string cellText(int row, const std::string& field) const override { return rows.at(row).at(field); }
  void setCellText(int row, const std::string& field, const std::string& text) override {
    if (text.find_first_not_of("0123456789,") != std::string::npos)
      throw std::runtime_error("'" + text + "' não é um valor válido");
    rows.at(row).at(field) = text;
  }
};

class ChartForm : public ui::Form {
 public:
  ChartForm() : ui::Form("FormGraficos") {
    setCaption("Lista e gráficos");
    setGeometry({40, 40, 640, 400});
    grid.setGeometry({8, 8, 300, 120});
    grid.setColumns({{"Codigo", "Código", 90, true}, {"Preco", "Preço", 90, false, true, ui::Align::Right}});
    grid.setSource(&source);
    bars.setGeometry({320, 8, 310, 180});
    bars.setCaption("Vendas por mês");
    bars.setUnit("unidades");
    bars.setBars({{"dez/25", 8}, {"jan/26", 0}, {"fev/26", 14}, {"mar/26", 3}, {"abr/26", 1234}, {"mai/26", 9}});
    lines.setGeometry({8, 196, 622, 190});
    lines.setCaption("Histórico");
    lines.setData({"12/01/2026", "03/02/2026", "20/03/2026"},
                  {{"Custo", {95.42, 98.1, 101.5}}, {"30 dias", {183.5, 186.0, 190.25}}});
  }
  ListSource source;
  ui::DataGrid& grid = add<ui::DataGrid>("gdLista");
  ui::BarChart& bars = add<ui::BarChart>("grVendas");
  ui::LineChart& lines = add<ui::LineChart>("grHistorico");
};

std::wstring cell(HWND list, int row, int column) {
  wchar_t buffer[128] = L"";
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 128;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

class Win32GridAndChart : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::setFrontEnd(&frontEnd);
    frontEnd.show(form, nullptr);
    pump();
    view = frontEnd.viewOf(form);
    ASSERT_NE(view, nullptr);
    list = view->windowOf("gdLista");
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override { ui::setFrontEnd(nullptr); }

  winview::WinFrontEnd frontEnd;
  ChartForm form;
  winview::FormWindow* view = nullptr;
  HWND list = nullptr;
};

TEST_F(Win32GridAndChart, TheListViewShowsTheSourcesRowsUnderTheGridsColumns) {
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  EXPECT_EQ(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_EQ(cell(list, 0, 0), L"1234567");
  EXPECT_EQ(cell(list, 1, 1), L"20,00");
  // A row added to the source shows when the grid is refreshed.
  form.source.rows.push_back({{"Codigo", "1400022"}, {"Preco", "30,00"}});
  form.grid.refresh();
  pump();
  EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(cell(list, 2, 0), L"1400022");
}

TEST_F(Win32GridAndChart, KeysMoveTheCurrentRowAndEditACellThroughTheModel) {
  form.grid.setFocus();
  pump();
  ASSERT_EQ(GetFocus(), list);
  pressKey(VK_DOWN);
  EXPECT_EQ(form.source.current, 1);
  EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 1);
  // To the price, then F2 opens its editor; Enter stores what was typed.
  pressKey(VK_RIGHT);
  EXPECT_EQ(form.grid.selectedColumn(), 1);
  pressKey(VK_F2);
  HWND editor = GetFocus();
  ASSERT_NE(editor, list);
  EXPECT_EQ(text(editor), L"20,00");
  typeText(L"35,5");
  pressKey(VK_RETURN);
  EXPECT_EQ(form.source.rows[1]["Preco"], "35,5");
  EXPECT_EQ(cell(list, 1, 1), L"35,5");
  EXPECT_EQ(GetFocus(), list);
  // The code column is read-only: no editor opens on it.
  pressKey(VK_LEFT);
  pressKey(VK_F2);
  EXPECT_EQ(GetFocus(), list);
}

// The screenshot shows what a person sees once the window has painted:
// the bars, both series of the line chart in their colours, and no label
// running into a chart's right or left edge (the columns just inside the
// line chart's frame stay white).
TEST_F(Win32GridAndChart, ScreenshotOfTheGridAndBothCharts) {
  const std::filesystem::path folder(PRELVANTO_SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "win32-grid-and-charts.bmp";
  std::filesystem::remove(path);
  ASSERT_TRUE(winview::saveScreenshot(view->hwnd(), path.string()));
  const win32test::Picture picture = win32test::Picture::read(path);
  RECT frame;
  GetWindowRect(view->hwnd(), &frame);
  ASSERT_EQ(picture.width, frame.right - frame.left);
  ASSERT_EQ(picture.height, frame.bottom - frame.top);

  const RECT bars = win32test::inPicture(view->hwnd(), view->windowOf("grVendas"));
  EXPECT_GT(picture.count(bars, RGB(46, 110, 180)), 200) << "the bars";
  const RECT lines = win32test::inPicture(view->hwnd(), view->windowOf("grHistorico"));
  EXPECT_GT(picture.count(lines, RGB(200, 60, 40)), 100) << "the series Custo";
  EXPECT_GT(picture.count(lines, RGB(46, 110, 180)), 100) << "the series 30 dias";
  const int inside = lines.bottom - lines.top - 2;
  for (int column : {1, 2, -3, -2}) {
    const int x = column > 0 ? lines.left + column : lines.right + column;
    const RECT strip{x, lines.top + 1, x + 1, lines.bottom - 1};
    EXPECT_EQ(picture.count(strip, RGB(255, 255, 255)), inside) << "something reaches the edge at column " << column;
  }
}

}  // namespace

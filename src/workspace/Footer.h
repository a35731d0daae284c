#pragma once
// The sales and stock footer of the main window: how the loaded product sold
// at one store in the last 366 days (quantities by period and code family,
// cash sales, transfers, sales value, margin and percentage per period), its
// last purchase arrival and stock, and a small chart of the monthly sales.
//
// The cells are labels and accumulate: every addition reads the cell's text
// back as a number (TextoParaValor), adds, and writes the formatted sum, so
// a cell holds exactly what its text shows. Filling the footer once per
// store without emptying it in between ("TOTAL GERAL") therefore shows the
// chain's total.
#include <array>
#include <string>

namespace ui {
class BarChart;
class Container;
class Label;
}  // namespace ui

namespace workspace {

class TFormPrincipal;

// The code families of the footer's columns (stores/ProductFamily.h): every
// code below the 50 000 family counts as ordinary, then one column for each
// of the families 50 000 to 80 000; codes from the 90 000 family up have no
// column.
enum class Familia { Normal, T50000, T60000, T70000, T80000, Nenhuma };
Familia FamilyOfCode(long long codigo);

// Periods of the grid by the age of a sale in days.
inline constexpr std::array<int, 3> kLimitsPeriods{30, 90, 366};

// Cell pictures.
inline constexpr const char* kFormatQuantity = "#,###,##0";
inline constexpr const char* kFormatValue = "#,###,##0.00";
inline constexpr const char* kFormatPercentage = "#,###,##0.0";

// The cells of one footer: the main one or a block of the general footer.
struct CellsFooter {
  // Per period: Normal, 50 000, 60 000, 70 000, 80 000, À VISTA, Total,
  // sales value, margin, percentage.
  enum Coluna { Normal, T50000, T60000, T70000, T80000, AVista, Total, Vendas, Lucro, Percentage };
  std::array<std::array<ui::Label*, 10>, 3> periods{};
  // The transfers row: the five families, the cash column, the total (the
  // main footer only; nullptr in a block).
  std::array<ui::Label*, 7> transfers{};
  ui::Label* data = nullptr;             // date of the last arrival
  ui::Label* stockPrevious = nullptr;  // stock before it
  ui::Label* quantidade = nullptr;       // quantity received
  ui::Label* costUnitario = nullptr;    // unit cost paid
  ui::Label* stockCurrent = nullptr;
  ui::Label* fornecedor = nullptr;       // its supplier, or its note
  ui::BarChart* chartControl = nullptr;      // monthly sales chart (FooterChart.h)
};

// The main footer's cells.
CellsFooter CellsMain(TFormPrincipal& mainWindow);

// The footer's two statements, as PreencherRodape runs them on Qry_Geral.
// Sales: parameters Codigo (the reference code) and Desde (the first day,
// today minus 366 days); columns data, codigo, tipo, pag, quant, vendas,
// lucro, one row per day, code, order type and payment type.
extern const char* const kSqlSalesFooter;
// Last arrival: parameter codigo (the reference code); columns data, quant,
// obs, fornecedor, estoque_anterior, valor_unitario (the unit cost paid).
extern const char* const kSqlArrivalFooter;

// Fills the main footer from the database the connection is on, adding to
// what the cells hold: the sales of the reference code shown in lblCodigo
// in the last 366 days, the last arrival, the chart, then the percentages;
// with the general footer showing, also the block of the store whose radio
// button is checked. Nothing when eCodigo holds no code above 0. Database
// errors go to the caller; the cells filled so far stay.
void PreencherRodape(TFormPrincipal& mainWindow);

// The percentage cells of a footer: margin / sales value x 100 for each
// period whose margin and sales value are both non-zero, "0,0" for the
// others.
void CalculatePercentages(const CellsFooter& cells);

// The reference code shown in lblCodigo ("1234567 " -> 1234567), 0 when it
// shows none.
long long CodeReference(const TFormPrincipal& mainWindow);

// Adds `valor` to a cell: the cell's text read back, plus valor, written
// with `formato`.
void Accumulate(ui::Label& cell_, double valor, const char* format);

}  // namespace workspace

#pragma once
// The general footer ("Rodapé Geral"): the panel panCompras with a
// scrolling area of five stacked blocks, one for each store the registry
// gives a block (stores::Store::footerBlock), each repeating the main
// footer's cells for its store: the last arrival and stock, the three period rows with sales
// value, margin and percentage, the monthly chart, and the promotion row's
// code labels, prices and quantities.
//
// The blocks are declared in the form file, inside the scroll box
// sbCompras of panCompras, as group boxes "gbBloco_<store>" ... A block's
// control is named after the main footer's control it repeats and the
// store: "Label32_<store>", "eQde503_<store>", "grVendas_<store>".
// The code labels of a block share the click handlers of the main row's;
// a block's price and quantity fields are read-only and have no handlers
// (quantities are edited, and written, in the promotion row of the loaded
// product).
#include <array>
#include <string>
#include <string_view>

#include "stores/StoreRegistry.h"

namespace ui {
class BarChart;
class Container;
}

namespace workspace {

class TFormPrincipal;
struct CellsFooter;

// The stores with a block, in the panel's order.
inline constexpr std::array<std::string_view, stores::kGeneralFooterBlocks> kStoresFooterGeneral =
    stores::generalFooterStores();

// The main footer's chart, grVendas.
ui::BarChart* ChartMain(TFormPrincipal& mainWindow);

// The cells of a store's block; throws ui::UnknownControl for a store
// without a block.
CellsFooter CellsOfBlock(TFormPrincipal& mainWindow, std::string_view loja);

// The end of a footer fill while the general footer shows: copies the main
// footer's cells into the block of the store whose radio button is checked
// (nothing for a store without a block), computes the block's percentages,
// and fills the block's promotion row from that store's table products of
// `referencia`, read on the database the connection is on.
void CopyForBlock(TFormPrincipal& mainWindow, long long reference);

}  // namespace workspace

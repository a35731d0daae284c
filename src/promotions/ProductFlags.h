#pragma once
// The product flags and promotion codes, kept per ordinary product in the
// store's n_promocao (one row per product, upserts matching on produto).
#include <string>

namespace ui {
class Control;
}

namespace workspace {
class TFormPrincipal;
}

namespace promotions {

// Writes the flags of an imported row (the batch run): only the flags
// given (non-empty texts, in the order flag1 ... flag5) and the class
// unless abc is "-" (an empty abc writes an empty class); the other columns
// keep their stored values, or the database's defaults for a new row. The
// flags go to the database as text, which converts them to integers: a
// flag that does not convert fails the whole statement (DbError). Nothing
// is written for a produto outside 1 000 000 ... 9 999 999, or when no flag
// is given and abc is "-". Runs on Qry_Geral in a fresh transaction of
// Tra_Geral, committed at once.
void GravarFlags(workspace::TFormPrincipal& mainWindow, long long produto, const std::string& flag1,
                 const std::string& flag2, const std::string& flag3, const std::string& flag4,
                 const std::string& flag5, const std::string& abc);

// "Flags": the flags dialog over the loaded product's flags; on Ok, all five
// flags and the class written at once, and the two promotion codes shown.
void btFlagsClick(workspace::TFormPrincipal& mainWindow);
// Leaving a promotion code: asked and written when it differs from the one
// loaded or last written.
void ePromoNumericaExit(workspace::TFormPrincipal& mainWindow);
void ePromoComissaoExit(workspace::TFormPrincipal& mainWindow);
// Enter moves to the next field, Backspace to the one before.
void ePromoComissaoKeyPress(workspace::TFormPrincipal& mainWindow, ui::Control& Sender, char32_t& Key);

}  // namespace promotions

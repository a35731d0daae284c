#pragma once
// What the main window would not let its user do to a list row's product,
// checked before the row writes anything: a product of the 50 000 table
// without the right to calculate it, and a product whose promotion number is
// a protected one while the user lacks the right to calculate promotions
// (the window shows its prices locked, pricing::HabilitarPrecos).
#include <optional>
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace batch {

// The refusal a person reads, or nothing when the row may be priced. Reads
// the product's promotion number (n_promocao of its reference product) on
// the window's connection.
std::optional<std::string> RefusalByRights(workspace::TFormPrincipal& w, long long codigo);

}  // namespace batch

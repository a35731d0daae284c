/*
 * Keeps one entry per product code, in the order the codes first come, and turns the entries into
 * the text that tells how far a stopped run got. Planning and marking both go through entry(), so
 * a code marked without being planned joins the end of the list. Marks are set and never cleared,
 * so a ledger describes a single run.
 */
#include "persist/SaveRunLedger.h"

#include <algorithm>

namespace persist {

// The reference points into products_ and holds only until another code is added, so callers use
// it at once and don't keep it.
SaveRunLedger::Product& SaveRunLedger::entry(long long code) {
  const auto it = std::find_if(products_.begin(), products_.end(), [&](const Product& p) { return p.code == code; });
  if (it != products_.end()) return *it;
  products_.push_back({code});
  return products_.back();
}

void SaveRunLedger::plan(long long code) { entry(code); }
void SaveRunLedger::productWritten(long long code) { entry(code).product = true; }
void SaveRunLedger::recordWritten(long long code) { entry(code).record = true; }
void SaveRunLedger::productUnknown(long long code) { entry(code).productUnknown = true; }
void SaveRunLedger::recordUnknown(long long code) { entry(code).recordUnknown = true; }

// A code whose only mark is an unknown one is left out.
std::set<long long> SaveRunLedger::written() const {
  std::set<long long> codes;
  for (const Product& p : products_)
    if (p.product || p.record) codes.insert(p.code);
  return codes;
}

std::string SaveRunLedger::report(const std::string& store) const {
  std::string whole, productOnly, recordOnly, none, unknown;
  const auto add = [](std::string& list, long long code) {
    list += (list.empty() ? "" : ", ") + std::to_string(code);
  };
  for (const Product& p : products_) {
    // Tested first, so that a doubtful write outweighs a certain one: with product and
    // recordUnknown set, the code is listed here as "registro de cálculo; o produto foi gravado"
    // and not under the products written alone.
    if (p.productUnknown || p.recordUnknown) {
      // What is known of the other write is said with it.
      std::string what = p.productUnknown && p.recordUnknown ? "produto e registro de cálculo"
                         : p.productUnknown ? (p.record ? "produto; o registro de cálculo foi gravado" : "produto")
                                            : (p.product ? "registro de cálculo; o produto foi gravado" : "registro de cálculo");
      unknown += (unknown.empty() ? "" : ", ") + std::to_string(p.code) + " (" + what + ")";
    } else if (p.product && p.record)
      add(whole, p.code);
    else if (p.product)
      add(productOnly, p.code);
    else if (p.record)
      add(recordOnly, p.code);
    else
      add(none, p.code);
  }
  std::string r = "Gravação interrompida na loja " + store + ".";
  if (!whole.empty()) r += "\nGravados (produto e cálculo): " + whole;
  if (!productOnly.empty()) r += "\nGravado só o produto, sem o registro de cálculo: " + productOnly;
  if (!recordOnly.empty()) r += "\nGravado só o registro de cálculo, sem o produto: " + recordOnly;
  if (!none.empty()) r += "\nNão gravados: " + none;
  if (!unknown.empty()) r += "\nPode ter sido gravado (a resposta do servidor se perdeu): " + unknown;
  // Unlike the groups, this line is always given.
  r += std::string("\nRetirada das tabelas 90000: ") + (purged_ ? "feita" : "não feita");
  r += "\nRepita a gravação (F5) para completar.";
  return r;
}

}  // namespace persist

#pragma once
// Sales of the footer tests: a product's order lines at a store replaced by
// chosen ones, and the footer's figures computed from a store's database
// with plain SQL, to compare the window's cells with.
#include <string>
#include <vector>

#include "support/StoreFixture.h"

namespace footertest {

struct Sale {
  int age;  // days before today
  long long code;
  const char* tipo;  // "VENDA", "TRANSFERENCIA"
  int pag;           // payment type; 1 is cash
  int quant;
  double price, cost;
};

// Removes every order line of the reference code at the store and adds one
// order per sale.
void replaceSales(const testsupport::StoreFixture& stores, const std::string& database, long long reference,
                  const std::vector<Sale>& sales);

// Figures of the last 366 days of a reference code at a store, from SQL.
struct StoreFigures {
  double total366 = 0;   // quantities of the family columns (not transfers, codes below 9 000 000)
  double value366 = 0;   // sales value of every line
  double margin366 = 0;  // margin of every line
  long long stock = 0;   // current stock of the reference product
};
StoreFigures figuresAt(const testsupport::StoreFixture& stores, const std::string& database, long long reference);

// "1.234,50" as a pt-BR money text of a value.
std::string money(double v);
// A whole quantity as the footer writes it ("1.234").
std::string quantity(double v);

}  // namespace footertest

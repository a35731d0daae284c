#pragma once
// Filling new databases with the demo data: the catalogue of DemoCatalogue.h
// in each store database, and the rights in the support database.
//
// Everything is deterministic: the same store index and the same day give
// the same rows. Dates (sales of the last year, arrivals, earlier
// calculations) are counted back from SeedOptions::today.
#include <optional>
#include <string>

#include "platform/Date.h"

namespace db {
class Database;
}

namespace schema {

struct SeedOptions {
  // The day the data is relative to; platform::Date::today() when not set.
  std::optional<platform::Date> today;
};

// Fills an empty store database (made by createStoreDatabase) for store
// storeIndex (registry order, DemoStores.h): products and table products
// with the store's prices and stock, promotion rows (Tabela), flags
// (n_promocao), earlier calculation records (Calculo) with their log_calculo
// lines and their price history (a year of monthly calculations for each
// ordinary product calculated there), a year of sales orders and the
// purchase arrivals. The database must
// be connected; the rows are committed in one transaction. Throws
// db::DbError (for example when the database already holds demo rows) and
// std::out_of_range for a bad store index.
void seedStore(db::Database& database, int storeIndex, const SeedOptions& options = {});

// The names of the four rights, as the support database holds them.
inline constexpr const char* kPermissionCalculation = "PERMISSAO_CALCULO";
inline constexpr const char* kPermissionCalculation50000 = "PERMISSAO_CALCULO_50000";
inline constexpr const char* kPermissionCalculationNegative = "PERMISSAO_CALCULO_NEGATIVO";
inline constexpr const char* kPermissionCalculationPromotions = "PERMISSAO_CALCULO_PROMOCOES";
// The promotion numbers the demo protects (PERMISSAO_CALCULO_PROMOCOES).
inline constexpr const char* kPromotionsProtected = "77;132;450";
inline constexpr const char* kDemoUser = "DEMO";

// Fills an empty support database (made by createSupportDatabase) with the
// four rights:
//   demoUser    holds all four;
//   "GERENTE"   holds all four;
//   "COMPRADOR" holds PERMISSAO_CALCULO only (a row with ID 0 names him for
//               PERMISSAO_CALCULO_NEGATIVO, which grants nothing).
// PERMISSAO_CALCULO_PROMOCOES protects kPromotionsProtected. The database must
// be connected. Throws db::DbError.
void seedSupport(db::Database& database, const std::string& demoUser = kDemoUser);

}  // namespace schema

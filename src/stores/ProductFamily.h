#pragma once
// The product-code families of the ERP's catalogue: a product code is a
// seven-digit number, and its value alone says which family it belongs to.
// Ordinary products are 1 000 000 to 4 999 999; each promotion table owns
// the next million ("50000": 5 000 000 to 5 999 999 ... "90000":
// 9 000 000 to 9 999 999), and a product of that range is a table product
// whose Codigo_Referencia names its ordinary product. The family's name is
// also the price table that selects the expense rates ("NORMAL" for
// ordinary products).
//
// Every rule that tells codes apart by family reads it from here. Codes
// below 1 000 000 or above 9 999 999 are of no family.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace stores {

enum class Family { Ordinary, T50000, T60000, T70000, T80000, T90000 };

struct FamilyRange {
  Family family;
  long long first, last;   // codes first to last, both included
  std::string_view table;  // price table: "NORMAL", "50000" ... "90000"
  std::string_view label;  // as the batch window lists it: "50.000" (ordinary: empty)
};

inline constexpr std::array<FamilyRange, 6> kFamilies{{
    {Family::Ordinary, 1000000, 4999999, "NORMAL", ""},
    {Family::T50000, 5000000, 5999999, "50000", "50.000"},
    {Family::T60000, 6000000, 6999999, "60000", "60.000"},
    {Family::T70000, 7000000, 7999999, "70000", "70.000"},
    {Family::T80000, 8000000, 8999999, "80000", "80.000"},
    {Family::T90000, 9000000, 9999999, "90000", "90.000"},
}};

// The five promotion tables, in this order.
inline constexpr std::array<Family, 5> kTableFamilies{Family::T50000, Family::T60000, Family::T70000,
                                                      Family::T80000, Family::T90000};

// The expense and commission tables of the pricing run end one code short of
// the last family: 9 999 999 has no rate of its own.
inline constexpr long long kLastRatedCode = 9999998;

constexpr const FamilyRange& rangeOf(Family f) { return kFamilies[static_cast<std::size_t>(f)]; }
constexpr long long firstCode(Family f) { return rangeOf(f).first; }
constexpr long long lastCode(Family f) { return rangeOf(f).last; }
constexpr bool inFamily(long long code, Family f) { return code >= firstCode(f) && code <= lastCode(f); }
constexpr bool isOrdinary(long long code) { return inFamily(code, Family::Ordinary); }

// The family of a code; none below 1 000 000 or above 9 999 999.
constexpr std::optional<Family> familyOf(long long code) {
  for (const FamilyRange& r : kFamilies)
    if (code >= r.first && code <= r.last) return r.family;
  return std::nullopt;
}

// The promotion table of a code; none for an ordinary code or one of no
// family.
constexpr std::optional<Family> tableFamilyOf(long long code) {
  const std::optional<Family> f = familyOf(code);
  if (f == Family::Ordinary) return std::nullopt;
  return f;
}

// The price table of a code, for its expense percentage: "50000" ...
// "90000" for a table product, "NORMAL" for any other code (no family
// included).
constexpr std::string_view priceTableOf(long long code) {
  const std::optional<Family> f = tableFamilyOf(code);
  return f ? rangeOf(*f).table : rangeOf(Family::Ordinary).table;
}

// A family's range as an SQL condition on a column: "CODIGO BETWEEN 5000000
// AND 5999999". Fixed text; nothing in it comes from outside.
inline std::string sqlBetween(std::string_view column, Family f) {
  return std::string(column) + " between " + std::to_string(firstCode(f)) + " and " + std::to_string(lastCode(f));
}

}  // namespace stores

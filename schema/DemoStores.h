#pragma once
// Where the demo set-up keeps the databases of the thirteen stores
// (stores/StoreRegistry.h, the one store list, in its order) and of the
// support database: one folder a store, named after its code in lower case.
#include <string>
#include <string_view>

#include "stores/StoreRegistry.h"

namespace schema {

using stores::kMainStore;
using stores::kStoreCount;
using stores::kStores;

// The folder of a store's demo database inside the demo data folder:
// "bravon", "rd-estrova" ... Throws std::out_of_range for an index that is
// no store's.
std::string demoStoreFolder(int storeIndex);

// The support database's folder.
inline constexpr std::string_view kSupportFolder = "suporte";
// File name of every demo database inside its folder.
inline constexpr std::string_view kStoreFileName = "voq.fdb";
inline constexpr std::string_view kSupportFileName = "voqsuporte.fdb";

// Index of a store code (exact, case-sensitive), -1 when there is none.
constexpr int demoStoreIndex(std::string_view code) {
  for (int i = 0; i < kStoreCount; ++i)
    if (kStores[i].code == code) return i;
  return -1;
}

}  // namespace schema

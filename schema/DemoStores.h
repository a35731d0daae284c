#pragma once
// The thirteen stores of the demo set-up in registry order (the order of the
// store list and of every per-store loop), with the key of each store in
// "dbconfig.ini" and the folder its demo database lives in. Store 4 is
// selected by code ESTROVAL and read from key ESTROVA.
#include <array>
#include <string_view>

namespace schema {

struct DemoStore {
  std::string_view code;    // as the store list shows it
  std::string_view iniKey;  // key in section DB of "dbconfig.ini"
  std::string_view folder;  // sub-folder of the demo data folder
};

inline constexpr int kStoreCount = 13;
inline constexpr int kMainStore = 0;  // BRAVON, whose database is also the host's

inline constexpr std::array<DemoStore, kStoreCount> kDemoStores{{
    {"BRAVON", "BRAVON", "bravon"},
    {"KELDANOR", "KELDANOR", "keldanor"},
    {"DUNAVERA", "DUNAVERA", "dunavera"},
    {"TABRELIO", "TABRELIO", "tabrelio"},
    {"ESTROVAL", "ESTROVA", "estroval"},
    {"ARVEL", "ARVEL", "arvel"},
    {"ROLDAMIR", "ROLDAMIR", "roldamir"},
    {"RD-ESTROVA", "RD-ESTROVA", "rd-estrova"},
    {"RD-QUIRO", "RD-QUIRO", "rd-quiro"},
    {"RDP-1", "RDP-1", "rdp-1"},
    {"RDQ-1", "RDQ-1", "rdq-1"},
    {"VANTORIL", "VANTORIL", "vantoril"},
    {"OSTRELA", "OSTRELA", "ostrela"},
}};

// Key of the support database in "dbconfig.ini", and its folder.
inline constexpr std::string_view kSupportIniKey = "SUPORTE";
inline constexpr std::string_view kSupportFolder = "suporte";
// File name of every demo database inside its folder.
inline constexpr std::string_view kStoreFileName = "voq.fdb";
inline constexpr std::string_view kSupportFileName = "voqsuporte.fdb";

// Index of a store code (exact, case-sensitive), -1 when there is none.
constexpr int demoStoreIndex(std::string_view code) {
  for (int i = 0; i < kStoreCount; ++i)
    if (kDemoStores[i].code == code) return i;
  return -1;
}

}  // namespace schema

#pragma once
// The thirteen stores of the chain and the support database: the store
// combo's items (in this order, the main store first), the keys of
// "dbconfig.ini", the built-in database paths, the footer radio buttons and
// the blocks of the general footer.
// The one list of the stores: the window, the command line and the demo
// set-up all read it.
//
// Store codes are compared as exact, case-sensitive text everywhere. Store 4
// is selected by code ESTROVAL and read from key ESTROVA; the folder of store
// 1 (pelundai) is not derived from its code.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace stores {

// The origin notices a product load shows at a store, one set per store that
// shows any; workspace/OriginNotice.cpp holds each set's texts and the
// products each of its notices is for.
enum class OriginNotices { None, OfBravon, OfEstroval, OfArvel };

struct Store {
  std::string_view code;     // item of eLojas
  std::string_view iniKey;   // key in section DB of "dbconfig.ini"
  std::string_view path;     // built-in path on the database server
  std::string_view radio;    // footer radio button
  std::string_view caption;  // its caption
  int footerBlock;           // its block of "Rodapé Geral", top to bottom; -1: none
  OriginNotices originNotices = OriginNotices::None;
};

inline constexpr int kStoreCount = 13;
inline constexpr int kMainStore = 0;  // BRAVON, whose database is also the host's

inline constexpr std::array<Store, kStoreCount> kStores{{
    {"BRAVON", "BRAVON", R"(d:\voq\dados\voq.fdb)", "cBravon", "Bravon", 0, OriginNotices::OfBravon},
    {"KELDANOR", "KELDANOR", R"(d:\voq\lojas\pelundai\dados\voq.fdb)", "cZandrio", "Keldanor", -1},
    {"DUNAVERA", "DUNAVERA", R"(d:\voq\lojas\dunavera\dados\voq.fdb)", "cDunavera", "Dunavera", 1},
    {"TABRELIO", "TABRELIO", R"(d:\voq\lojas\tabrelio\dados\voq.fdb)", "cTabrelio", "Tabrelio", 2},
    {"ESTROVAL", "ESTROVA", R"(d:\voq\lojas\estroval\dados\voq.fdb)", "cEstrova", "Estroval", 3, OriginNotices::OfEstroval},
    {"ARVEL", "ARVEL", R"(d:\voq\lojas\arvel\dados\voq.fdb)", "cArvel", "Arvel", 4, OriginNotices::OfArvel},
    {"ROLDAMIR", "ROLDAMIR", R"(d:\voq\lojas\roldamir\dados\voq.fdb)", "cRoldamir", "Roldamir", -1},
    {"RD-ESTROVA", "RD-ESTROVA", R"(d:\voq\lojas\rd-estrova\dados\voq.fdb)", "cRdEstrova", "RD-Estrova", -1},
    {"RD-QUIRO", "RD-QUIRO", R"(d:\voq\lojas\rd-quiro\dados\voq.fdb)", "cRdQuiro", "RD-Quiro", -1},
    {"RDP-1", "RDP-1", R"(d:\voq\lojas\rdp-1\dados\voq.fdb)", "cRDP1", "RDP-1", -1},
    {"RDQ-1", "RDQ-1", R"(d:\voq\lojas\rdq-1\dados\voq.fdb)", "cRdq1", "RDQ-1", -1},
    {"VANTORIL", "VANTORIL", R"(d:\voq\lojas\vantoril\dados\voq.fdb)", "cVantoril", "Vantoril", -1},
    {"OSTRELA", "OSTRELA", R"(d:\voq\lojas\ostrela\dados\voq.fdb)", "cOstrela", "Ostrela", -1},
}};

inline constexpr int kGeneralFooterBlocks = 5;

// The stores of "Rodapé Geral", in the order of their blocks.
constexpr std::array<std::string_view, kGeneralFooterBlocks> generalFooterStores() {
  std::array<std::string_view, kGeneralFooterBlocks> codes{};
  for (const Store& s : kStores)
    if (s.footerBlock >= 0) codes[static_cast<std::size_t>(s.footerBlock)] = s.code;
  return codes;
}

// The store every record of the plug-in names in its Loja column
// (calculation records, table and promotion rows), whatever store's
// database it is written to.
inline constexpr std::string_view kStoreOfRecords = "PELUNDA";

inline constexpr std::string_view kSupportIniKey = "SUPORTE";
inline constexpr std::string_view kSupportPath = R"(d:\voq\dados\voqsuporte.fdb)";

// Index of a store code (exact text), -1 when it is none of the thirteen.
int storeIndex(std::string_view code);

// Whether a text is one of the thirteen codes (exact), at compile time too:
// for the checks that rule data names only stores of this list.
constexpr bool isStoreCode(std::string_view code) {
  for (const Store& s : kStores)
    if (s.code == code) return true;
  return false;
}

// The stores whose saves keep the 90 000 rows of the promotion table (the
// purge of a save removes only the NULO ones there; elsewhere both).
inline constexpr std::array<std::string_view, 1> kStoresKeeping90000Rows{"RDP-1"};

constexpr bool keeps90000Rows(std::string_view code) {
  for (std::string_view s : kStoresKeeping90000Rows)
    if (s == code) return true;
  return false;
}
static_assert(std::all_of(kStoresKeeping90000Rows.begin(), kStoresKeeping90000Rows.end(), isStoreCode));

// The database server of the built-in paths: the environment variable
// PRELVANTO_DB_SERVER when set (also when set to empty), else the build
// setting of the same name.
std::string defaultServer();
// A built-in path as the database client takes it: server, ':' and the path;
// the path as it stands when the server is empty.
std::string onDefaultServer(std::string_view path);
// The built-in database name of a store (registry index) and of the support
// database, on defaultServer().
std::string defaultStorePath(int index);
std::string defaultSupportPath();

}  // namespace stores

// Without the Firebird client library (fbclient.dll) the plug-in still
// loads; connecting says what is missing, as a database error that the
// error handler shows. The client is looked for beside the host, then in
// the Firebird installation the registry records, then on the search path.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "db/ClientLibrary.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

constexpr const wchar_t* kInstances = L"SOFTWARE\\Firebird Project\\Firebird Server\\Instances";

// The default instance the Firebird installer records, for one test.
class RecordedInstance {
 public:
  explicit RecordedInstance(const std::wstring& root) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kInstances, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, L"DefaultInstance", 0, REG_SZ, reinterpret_cast<const BYTE*>(root.c_str()),
                             static_cast<DWORD>((root.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  ~RecordedInstance() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kInstances, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueW(key, L"DefaultInstance");
    RegCloseKey(key);
  }
};

std::string connectionError() {
  db::Database database;
  database.setDatabaseName("c:\\VOQ\\BRAVON.FDB");
  try {
    database.connect();
  } catch (const db::DbError& e) {
    EXPECT_FALSE(database.connected());
    return e.what();
  }
  ADD_FAILURE() << "connected without a client library";
  return {};
}

TEST(Win32Client, ConnectingWithoutTheClientLibrarySaysWhatIsMissing) {
  for (int attempt = 0; attempt < 2; ++attempt)  // a second try tries again
    // Whole and in Portuguese: the reason, then the remedy, each with one
    // full stop, and no insert of the system's message left unfilled.
    EXPECT_EQ(connectionError(),
              "Não foi possível carregar o cliente do Firebird (fbclient.dll): o arquivo, ou uma biblioteca de "
              "que ele precisa, não foi encontrado. Instale o cliente do Firebird 3 ou copie o fbclient.dll "
              "para a pasta do programa.");
}

TEST(Win32Client, TheClientIsLookedForBesideTheHostThenInTheRecordedInstallationThenOnThePath) {
  EXPECT_EQ(db::client::clientCandidates(),
            (std::vector<std::string>{platform::executableFolder() + "fbclient.dll", "fbclient.dll"}));
  RecordedInstance instance(L"C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\");
  EXPECT_EQ(db::client::clientCandidates(),
            (std::vector<std::string>{platform::executableFolder() + "fbclient.dll",
                                      "C:\\Program Files (x86)\\Firebird\\Firebird_3_0\\fbclient.dll",
                                      "fbclient.dll"}));
}

TEST(Win32Client, AnUnusableClientInTheRecordedInstallationIsNamedAsTheReason) {
  testsupport::TempDir root("firebird");
  std::ofstream(root / "fbclient.dll") << "not a library\r\n";
  RecordedInstance instance(root.path().wstring() + L"\\");
  EXPECT_EQ(connectionError(),
            "Não foi possível carregar o cliente do Firebird (fbclient.dll): o arquivo não é uma biblioteca do "
            "Windows de " +
                std::to_string(8 * sizeof(void*)) +
                " bits. Instale o cliente do Firebird 3 ou copie o fbclient.dll para a pasta do programa.");
}

}  // namespace

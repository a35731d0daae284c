// The built plug-in library as a host uses it: loaded with dlopen, its four
// small exports read, CallProc called on an embedded demo database. This
// executable has no SetLibOpen, as a host without the call-back, and no Qt
// application.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/Cp1252.h"
#include "plugin/PluginInterface.h"
#include "support/StoreFixture.h"

namespace {

std::string run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "";
  std::string out;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

std::u16string wide(PvWideString s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s), pvWideStringLength(s));
}

TEST(PluginLibrary, ExportsExactlyTheFiveEntryPoints) {
  const std::string out = run("nm -D --defined-only '" PRELVANTO_PLUGIN_LIBRARY "'");
  ASSERT_FALSE(out.empty()) << "nm gave nothing";
  std::set<std::string> names;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (fields >> address >> type >> name) names.insert(name);
  }
  EXPECT_EQ(names, (std::set<std::string>{"CallProc", "Category", "CategoryIcon", "Description", "SelectIcon"}));
}

// This executable runs no Qt application: CallProc refuses (the C host of
// NoQtHostTest shows the rest of it).
TEST(PluginLibrary, AHostLoadsItReadsItsExportsAndWithoutAQtApplicationNothingOpens) {
  testsupport::StoreFixture stores;
  // The library's own view of the executable's folder (its dbconfig.ini and
  // error log) is the fixture's.
  setenv("PRELVANTO_EXE_DIR", stores.folderWithSlash().c_str(), 1);

  void* library = dlopen(PRELVANTO_PLUGIN_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  auto categoryIcon = reinterpret_cast<PvCategoryIconProc>(dlsym(library, "CategoryIcon"));
  auto selectIcon = reinterpret_cast<PvSelectIconProc>(dlsym(library, "SelectIcon"));
  auto category = reinterpret_cast<PvCategoryProc>(dlsym(library, "Category"));
  auto description = reinterpret_cast<PvDescriptionProc>(dlsym(library, "Description"));
  auto callProc = reinterpret_cast<PvCallProcProc>(dlsym(library, "CallProc"));
  ASSERT_TRUE(categoryIcon && selectIcon && category && description && callProc);

  EXPECT_EQ(categoryIcon(), 1);
  EXPECT_EQ(selectIcon(), 1);
  PvWideString text = nullptr;
  category(&text);
  EXPECT_EQ(wide(text), u"Cálculos");
  description(&text);
  EXPECT_EQ(wide(text), u"Prelvanto");
  pvWideStringFree(text);

  const std::string bravon = stores.mainStorePath();
  const std::string caption = platform::utf8ToCp1252("Prelvanto - Cálculos");
  const std::string path = platform::utf8ToCp1252(bravon);
  callProc(caption.c_str(), nullptr, 42, 0, path.c_str(), "PVHOST", "", nullptr);

  // No connection under the host's user, and the refusal is in the log.
  EXPECT_EQ(stores.queryInt(bravon, "select count(*) from MON$ATTACHMENTS where MON$USER = 'PVHOST'"), 0);
  std::ifstream log(stores.folder() / "VOQError.log", std::ios::binary);
  std::stringstream logText;
  logText << log.rdbuf();
  EXPECT_NE(logText.str().find("QApplication"), std::string::npos) << logText.str();
  unsetenv("PRELVANTO_EXE_DIR");
}

}  // namespace

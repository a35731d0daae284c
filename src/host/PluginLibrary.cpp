/*
 * Finds the plug-in libraries of a folder and wraps each in an object that knows its texts and
 * icons and can run it. loadPlugins picks and sorts the files, load resolves the exports and reads
 * the descriptive ones once, and callProc later uses the address kept from that load. Texts come
 * in as UTF-16, are held as UTF-8 and go out as Windows-1252.
 */
#include "host/PluginLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/Cp1252.h"
#include "platform/Utf8.h"
#include "plugin/PluginInterface.h"

namespace host {

namespace {

// A wide string from the plug-in as UTF-8; the host frees it.
std::string takeWide(PvWideString s) {
  std::string out;
  const uint32_t n = pvWideStringLength(s);
  for (uint32_t i = 0; i < n; ++i) {
    char32_t cp = s[i];
    // Joins a surrogate pair into one code point and skips its second half: D83D DE00 gives 10000
    // + F400 + 200 = 1F600, all in hex. The test i + 1 < n keeps the look ahead inside the string.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    platform::appendUtf8(out, cp);
  }
  pvWideStringFree(s);
  return out;
}

}  // namespace

std::unique_ptr<PluginLibrary> PluginLibrary::load(const std::string& path, std::string& why) {
  std::unique_ptr<PluginLibrary> p(new PluginLibrary);
  p->path_ = path;
  if (!p->module_.open(path)) {
    why = p->module_.errorText();
    return nullptr;
  }
  void* categoryIcon = p->module_.symbol("CategoryIcon");
  void* selectIcon = p->module_.symbol("SelectIcon");
  void* category = p->module_.symbol("Category");
  void* description = p->module_.symbol("Description");
  p->callProc_ = p->module_.symbol("CallProc");
  // All five addresses are checked before any export is called; the first one missing in this
  // order is named as the reason.
  for (auto [name, address] : {std::pair{"CategoryIcon", categoryIcon}, {"SelectIcon", selectIcon},
                               {"Category", category}, {"Description", description}, {"CallProc", p->callProc_}}) {
    if (!address) {
      why = std::string("no export ") + name;
      return nullptr;
    }
  }
  p->categoryIcon_ = reinterpret_cast<PvCategoryIconProc>(categoryIcon)();
  p->selectIcon_ = reinterpret_cast<PvSelectIconProc>(selectIcon)();
  PvWideString slot = nullptr;
  reinterpret_cast<PvCategoryProc>(category)(&slot);
  p->category_ = takeWide(slot);
  // takeWide has freed the first string, so the slot must not carry the old pointer into the next
  // call.
  slot = nullptr;
  reinterpret_cast<PvDescriptionProc>(description)(&slot);
  p->description_ = takeWide(slot);
  return p;
}

std::string PluginLibrary::fileName() const { return std::filesystem::path(path_).filename().string(); }

void PluginLibrary::callProc(const CallProcArgs& args) const {
  // Named locals keep the converted texts alive until the call returns; the c_str() pointers are
  // not valid after that.
  const std::string caption = platform::utf8ToCp1252(args.caption);
  const std::string database = platform::utf8ToCp1252(args.database);
  const std::string user = platform::utf8ToCp1252(args.user);
  const std::string password = platform::utf8ToCp1252(args.password);
  reinterpret_cast<PvCallProcProc>(callProc_)(caption.c_str(), args.owner, args.libraryId, 0, database.c_str(),
                                              user.c_str(), password.c_str(), "");
}

std::vector<std::unique_ptr<PluginLibrary>> loadPlugins(const std::string& folder, std::vector<std::string>& skipped) {
  std::vector<std::string> files;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty loop instead of an exception. The name
  // needs more than six characters because "lib.so" alone has six; "liba.so" passes.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file(ec) && name.rfind("lib", 0) == 0 && name.size() > 6 &&
        name.compare(name.size() - 3, 3, ".so") == 0)
      files.push_back(entry.path().string());
  }
  // Directory order is unspecified, and the host numbers plug-ins by their place in the resulting
  // list, so sorting keeps the ids the same for the same set of loadable files.
  std::sort(files.begin(), files.end());
  std::vector<std::unique_ptr<PluginLibrary>> plugins;
  for (const std::string& file : files) {
    std::string why;
    if (auto p = PluginLibrary::load(file, why))
      plugins.push_back(std::move(p));
    else
      skipped.push_back(std::filesystem::path(file).filename().string() + ": " + why);
  }
  return plugins;
}

}  // namespace host

// INI files from outside ("dbconfig.ini", "config_columns.ini" edited by
// hand or damaged): reading never fails and reads what the listing shows;
// writing a key keeps every other section and reads back what was written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Check.h"
#include "platform/IniFile.h"

namespace fuzz {

namespace {

// One file in a folder of this process's own, rewritten for each input.
const std::string& scratchFile() {
  static const std::string path = [] {
    std::string folder = (std::filesystem::temp_directory_path() / "pv-fuzz-ini-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    static std::string made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    return folder + "/fuzz.ini";
  }();
  return path;
}

}  // namespace

void iniFile(std::string_view bytes) {
  const std::string& path = scratchFile();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  platform::IniFile ini(path);
  const std::vector<std::string> sections = ini.readSections();
  for (std::size_t s = 0; s < sections.size() && s < 8; ++s) {
    const std::string& section = sections[s];
    check(ini.sectionExists(section), "listed section \"" + shown(section) + "\" does not exist");
    const std::vector<std::string> keys = ini.readSection(section);
    for (std::size_t k = 0; k < keys.size() && k < 8; ++k) {
      check(ini.valueExists(section, keys[k]), "listed key \"" + shown(keys[k]) + "\" does not exist");
      // A value is one line, so a default with a line break tells it was
      // taken.
      const std::string value = ini.readString(section, keys[k], "\n");
      check(value != "\n", "listed key \"" + shown(keys[k]) + "\" reads the default");
      (void)ini.readInteger(section, keys[k], -7);
      (void)ini.readBool(section, keys[k], true);
    }
  }
  // The fixed keys the program reads.
  (void)ini.readString("DB", "BRAVON", "");
  (void)ini.readInteger("LINHA", "Linha", 2);

  // A write keeps the rest: the sections listed before are listed after
  // (with the new one at the end when there was none of that name), and
  // the new key reads back.
  const bool existed = ini.sectionExists("Fuzz");
  try {
    ini.writeString("Fuzz", "Chave", "valor 1");
  } catch (const platform::IniFileError& e) {
    // A file of more than the reader's bound is never written back.
    check(bytes.size() >= (16u << 20), std::string("a write failed: ") + e.what());
    return;
  }
  check(ini.readString("fuzz", "CHAVE", "") == "valor 1", "a written key does not read back in " + shown(bytes));
  std::vector<std::string> expected = sections;
  if (!existed) expected.push_back("Fuzz");
  check(ini.readSections() == expected, "writing a key changed the other sections of " + shown(bytes));
}

}  // namespace fuzz

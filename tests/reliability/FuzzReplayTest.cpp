// Replays through the normal build every input of the fuzz targets: the
// seed corpora (fuzz/corpus/<target>) and the inputs that once broke a
// reader (tests/reliability/regressions/<target>, each named after what
// broke). Each input must keep every promise of its target (see
// fuzz/targets/Targets.h); the sanitizer build runs this too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "targets/Targets.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const fs::path& folder : {fs::path(PRELVANTO_FUZZ_CORPUS) / target, fs::path(PRELVANTO_REGRESSIONS) / target}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzInputs : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzInputs, EveryKeptInputKeepsTheReadersPromises) {
  const fuzz::Target& target = GetParam();
  const std::vector<fs::path> files = inputsOf(target.name);
  ASSERT_FALSE(files.empty()) << "no seed corpus for " << target.name;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    try {
      target.run(bytesOf(file));
    } catch (const fuzz::Finding& f) {
      ADD_FAILURE() << "broken promise: " << f.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an error that is not the reader's own: " << e.what();
    }
  }
}

// A list file or workbook from outside, damaged in every way a cut or a
// wrong byte can damage it: each cut of each seed at every length up to a
// few kilobytes, and single-byte changes at random places (a fixed seed),
// all read within their bytes (the sanitizer build checks every access).
class DamagedFiles : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(DamagedFiles, EveryCutAndChangedByteOfTheSeedsIsReadWithinItsBytes) {
  const fuzz::Target& target = GetParam();
  const std::string name = target.name;
  std::mt19937 random(20261222);
  int inputs = 0;
  for (const fs::path& file : inputsOf(name)) {
    SCOPED_TRACE(file.string());
    const std::string bytes = bytesOf(file);
    std::vector<std::string> damaged;
    const std::size_t step = std::max<std::size_t>(1, bytes.size() / 400);
    for (std::size_t n = 0; n < bytes.size(); n += step) damaged.push_back(bytes.substr(0, n));
    for (int i = 0; i < 300 && !bytes.empty(); ++i) {
      std::string b = bytes;
      b[random() % b.size()] = static_cast<char>(random() % 256);
      damaged.push_back(std::move(b));
    }
    for (const std::string& d : damaged) {
      ++inputs;
      try {
        target.run(d);
      } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << " for a damaged input of " << d.size() << " bytes";
        return;
      }
    }
  }
  RecordProperty("inputs", inputs);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<fuzz::Target> fileTargets() {
  std::vector<fuzz::Target> files;
  for (const fuzz::Target& t : fuzz::targets())
    if (std::string(t.name) == "list_file" || std::string(t.name) == "xlsx" || std::string(t.name) == "xls")
      files.push_back(t);
  return files;
}
INSTANTIATE_TEST_SUITE_P(Formats, DamagedFiles, ::testing::ValuesIn(fileTargets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

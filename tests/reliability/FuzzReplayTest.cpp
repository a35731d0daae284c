// Replays through the normal build every input of the fuzz targets: the
// seed corpora (fuzz/corpus/<target>) and the inputs that once broke a
// reader (tests/reliability/regressions/<target>, each named after what
// broke). Each input must keep every promise of its target (see
// fuzz/targets/Targets.h); the sanitizer build runs this too.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

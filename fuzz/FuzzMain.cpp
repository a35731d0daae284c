// The libFuzzer entry point of one target (PRELVANTO_FUZZ_TARGET names its
// body in targets/Targets.h). A broken promise or an exception that is not
// the reader's own ends the run as a crash, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <typeinfo>

#include "targets/Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    fuzz::PRELVANTO_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const fuzz::Finding& f) {
    std::fprintf(stderr, "FINDING: %s\n", f.what());
    std::abort();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "FINDING: an unexpected %s: %s\n", typeid(e).name(), e.what());
    std::abort();
  }
  return 0;
}

#pragma once
// The fuzz targets' bodies, shared by the libFuzzer executables (fuzz/) and
// the replay test of the normal build (tests/reliability/).
//
// Each body feeds one input to a reader and checks what the reader promises
// for any input: it returns or throws its own error type, never another
// exception, never reads or writes outside its buffers (the sanitizers
// catch that), never hangs (libFuzzer's -timeout, ctest's timeout), and a
// value it accepted survives its own writer (a round trip). A broken
// promise throws Finding, which the caller reports as a defect.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// A broken promise: the reader accepted something it cannot write back,
// wrote back something else, or raised an error that is not its own.
class Finding : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

void listFile(std::string_view bytes);    // dataset::decodeListFile
void xlsx(std::string_view bytes);        // sheet::Workbook::fromBytes, as .xlsx
void xls(std::string_view bytes);         // sheet::Workbook::fromBytes, as .xls
void iniFile(std::string_view bytes);     // platform::IniFile on a file of these bytes
void numericEdit(std::string_view bytes); // ui::NumericEdit::parse and format
void namedParams(std::string_view bytes); // db::translateNamedParams

struct Target {
  const char* name;  // the folder name under fuzz/corpus and the regressions
  void (*run)(std::string_view);
};
const std::vector<Target>& targets();

}  // namespace fuzz

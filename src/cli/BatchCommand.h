#pragma once
// prelvanto batch: the batch command of the main window run without a
// display, through the same windows a person uses (list window, column map,
// question, review), answered as a person who chose "Executar" and "Yes".
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

extern const char* const kBatchUsage;
extern const char* const kBatchDetails;

int batchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace cli

#pragma once
// What kind of product a load found, from its caption (name, blank,
// manufacturer), its name and its class id. The pricing rules and the origin
// notices read these flags.
#include <string>

#include "workspace/ProcessState.h"

namespace workspace {

// The class id of used bicycles.
constexpr long long kUsedBikeClass = 1016;

// Sets the eight kind flags of `produto` (all of them: flags not matched are
// cleared). Text tests are case-sensitive: "GRAXA" matches, "Graxa" does not.
void ClassifyProduct(const std::string& caption, const std::string& nome, long long classId,
                        workspace::ProductAttributes& produto);

}  // namespace workspace

#pragma once
// The origin notices a product load shows at some stores: the tax rates that
// apply to the product by where it is sold, as texts for information boxes.
#include <string>
#include <vector>

#include "workspace/ProcessState.h"

namespace workspace {

// The notices for store `loja` (exact store code) and the loaded product, in
// the order they are shown; empty for stores without notices (the
// registry's originNotices, stores/StoreRegistry.h). Each text is
// "ORIGEM DO PRODUTO", a blank line, then its lines separated by line breaks.
// `caption` is the product caption (name, blank, manufacturer).
std::vector<std::string> WarningsOfOrigin(const std::string& loja, const workspace::ProductAttributes& produto,
                                        const std::string& caption);

}  // namespace workspace

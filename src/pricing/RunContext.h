#pragma once
// What one calculation run works on besides the fields: the store chosen in
// eLojas, the product caption, the typed code, the attributes of the loaded
// product and the memory of typed values. The store, caption and code are
// copies taken once at the start of a run; the product and the typed values
// are read through const references, and the run changes neither (only
// the window, through w, is written).
#include <string>
#include <string_view>

#include "workspace/ProcessState.h"

namespace workspace {
class TFormPrincipal;
}

namespace pricing {

struct RunContext {
  workspace::TFormPrincipal& w;
  const workspace::ProductAttributes& product;
  const workspace::TypedValues& typed;
  std::string store;    // text of eLojas
  std::string caption;  // lblProduto: name, a blank, manufacturer
  long long code = 0;   // the integer in eCodigo

  // Case-sensitive substring and prefix tests on the caption.
  bool captionHas(std::string_view text) const { return caption.find(text) != std::string::npos; }
  bool captionStartsWith(std::string_view text) const { return caption.starts_with(text); }
  bool lineIs(std::string_view filo) const { return product.Filo == filo; }
};

RunContext contextOf(workspace::TFormPrincipal& w);

}  // namespace pricing

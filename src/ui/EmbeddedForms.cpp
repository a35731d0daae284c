// The registry of form files built into the program.
#include <map>
#include <stdexcept>

#include "ui/FormFile.h"

namespace ui {

namespace {

std::map<std::string, std::string_view>& registry() {
  // Built on first use, so registration also works from static initializers of other source files.
  static std::map<std::string, std::string_view> forms;
  return forms;
}

}  // namespace

// Only the view is stored, so the text must outlive its entry. Registering a name again replaces
// it.
void registerEmbeddedForm(const std::string& name, std::string_view text) { registry()[name] = text; }

bool hasEmbeddedForm(const std::string& name) { return registry().count(name) > 0; }

std::string_view embeddedForm(const std::string& name) {
  auto it = registry().find(name);
  if (it == registry().end()) throw std::out_of_range("no form file named " + name + " is built in");
  return it->second;
}

}  // namespace ui

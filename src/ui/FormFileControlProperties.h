#pragma once
// A form file's properties of a control set on the control: those every
// control has and those of its kind.
#include <string>
#include <vector>

#include "ui/Controls.h"
#include "ui/FormFileValues.h"

namespace ui::formfile {

// A pending reference to a popup menu, resolved once every object exists.
struct MenuLink {
  Control* control;
  std::string menu;
  int line;
};

class ControlProperties : public ValueReader {
 public:
  explicit ControlProperties(const std::string& source);

  // A property every control has (geometry, texts, flags, colours, font,
  // alignment, popup menu); false when `p` is none of them.
  bool applyCommon(Control& c, const Property& p);
  // A property of the control's own kind; false when its kind has none of
  // that name.
  bool applyKindProperty(Control& c, const Property& p);
  // The popup menus the controls named, in the order they were set.
  const std::vector<MenuLink>& menuLinks() const { return menuLinks_; }

 private:
  std::vector<GridColumn> columns(const Property& p) const;

  std::vector<MenuLink> menuLinks_;
};

}  // namespace ui::formfile

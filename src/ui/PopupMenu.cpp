/*
 * Holds menu items and runs their handlers when picked by name or caption; popup only passes the
 * position to the form.
 */
#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

PopupMenu::PopupMenu(Form& form, std::string name) : Control(form, std::move(name), ControlKind::PopupMenu) {}

void PopupMenu::addItem(Item item) {
  items_.push_back(std::move(item));
  changed();
}

// The pointer goes into items_, so adding an item can invalidate it.
PopupMenu::Item* PopupMenu::item(const std::string& name) {
  for (Item& i : items_)
    if (i.name == name) return &i;
  return nullptr;
}

bool PopupMenu::pick(const std::string& wanted) {
  Item* chosen = item(wanted);
  if (!chosen)
    for (Item& i : items_)
      if (i.caption == wanted) {
        chosen = &i;
        break;
      }
  // A disabled item matched by name fails here without a caption search.
  if (!chosen || !chosen->enabled || !chosen->visible) return false;
  // A copy: the handler may change the menu's items.
  const NotifyHandler handler = chosen->onClick;
  if (handler) handler(*this);
  return true;
}

void PopupMenu::popup(int x, int y) { form().notifyPopup(*this, x, y); }

}  // namespace ui

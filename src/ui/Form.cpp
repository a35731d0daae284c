/*
 * Owns a window's controls by name and carries its changes to the observers and to the form's own
 * handlers. Visibility and activation store the new state first, then tell the observers, then run
 * the handler, so code called on the way sees the new state. A nonzero modal result on a visible
 * form leads through close, onClose and setVisible(false) to deactivate and onDeactivate. Showing
 * the form and running it modally are left to the front end.
 */
#include "ui/Form.h"

#include <algorithm>

#include "ui/FrontEnd.h"

namespace ui {

UnknownControl::UnknownControl(const std::string& name) : std::runtime_error("no control named '" + name + "'") {}

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() {
  try {
    // The walk uses a copy because an observer may remove itself from observers_ while it is told.
    // Nothing may leave this destructor: an escaping exception would end the program, hence the
    // try around all of it.
    const std::vector<FormObserver*> observers = observers_;
    for (FormObserver* o : observers) o->formDestroyed(*this);
    observers_.clear();
    frontEnd().forget(*this);
  } catch (...) {
    // A front end that fails to let go cannot be helped here.
  }
}

void Form::setCaption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  notifyForm();
}

void Form::setGeometry(Geometry g) {
  const int dw = g.width - geometry_.width, dh = g.height - geometry_.height;
  geometry_ = g;
  // Only a change of size reaches the controls; a plain move gives 0 for both differences.
  // Controls with a parent are left out here, since their room is the parent's and not the form's.
  if (dw != 0 || dh != 0)
    for (Control* c : order_)
      if (!c->parent()) c->containerResized(dw, dh);
  notifyForm();
}

void Form::fitWithin(int width, int height) {
  // The design size is taken from the current geometry once, while it is still unset. Later calls
  // measure against it and not against an already reduced size, so a form that was shrunk can grow
  // back.
  if (design_.width <= 0 || design_.height <= 0) design_ = geometry_;
  if (design_.width <= 0 || design_.height <= 0) return;
  const auto fit = [](int room, int design, int minimum) {
    // With design 800 and minimum 600, room 700 gives 700, room 500 gives 600 and room 1000 gives
    // 800. Without a minimum the least size is the design size itself, so that dimension never
    // shrinks.
    const int least = minimum > 0 ? std::min(minimum, design) : design;
    return std::max(least, std::min(room, design));
  };
  Geometry g = geometry_;
  g.width = fit(width, design_.width, minWidth_);
  g.height = fit(height, design_.height, minHeight_);
  if (g.width != geometry_.width || g.height != geometry_.height) setGeometry(g);
}

void Form::adopt(std::unique_ptr<Control> c) {
  const std::string& name = c->name();
  if (name.empty()) throw std::invalid_argument("a control of form " + name_ + " needs a name");
  if (byName_.count(name)) throw std::invalid_argument("form " + name_ + " already has a control named " + name);
  // The plain pointer is taken before the move empties c. The control itself stays where it is, so
  // the name reference remains valid. Registration must come before notifyChanged, which ignores
  // controls the form does not own yet.
  Control* raw = c.get();
  byName_.emplace(name, std::move(c));
  order_.push_back(raw);
  notifyChanged(*raw);
}

Control& Form::control(const std::string& name) const {
  Control* c = find(name);
  if (!c) throw UnknownControl(name);
  return *c;
}

Control* Form::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

void Form::setVisible(bool v) {
  if (visible_ == v) return;
  // Stored before anyone is told, so a nested call asking for the same state returns at once.
  visible_ = v;
  notifyForm();
  if (!v) deactivate();
  // The handler may hide the form again or move the focus, so both are looked at afresh
  // afterwards.
  if (v && onShow) onShow(*this);
  // A window opens with the focus on its first field, unless its showing
  // put the focus somewhere: the first key typed goes there.
  if (v && visible_ && !focused_)
    if (Control* first = nextTabStop(nullptr)) setFocus(first);
}

void Form::activate() {
  if (active_) return;
  active_ = true;
  notifyForm();
  // A handler that makes the form lose and regain activation, for instance by opening another
  // window, comes back here while it is still running. The observers hear of that, but onActivate
  // is not started a second time inside itself. Reset clears the flag even when the handler
  // throws.
  if (activating_) return;
  activating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{activating_};
  if (onActivate) onActivate(*this);
}

void Form::deactivate() {
  if (!active_) return;
  active_ = false;
  notifyForm();
  if (onDeactivate) onDeactivate(*this);
}

void Form::close() {
  if (onClose) onClose(*this);
  setVisible(false);
}

void Form::setModalResult(int r) {
  if (modalResult_ != r) {
    modalResult_ = r;
    notifyForm();
  }
  // Setting the same nonzero result again still closes a visible form, because this test stands
  // outside the comparison above. Resetting to None only stores the value.
  if (r != modal::None && visible_) close();
}

void Form::show() { frontEnd().show(*this, nullptr); }

int Form::showModal() { return frontEnd().showModal(*this); }

void Form::bindHandler(const std::string& name, NotifyHandler h) { handlers_[name] = std::move(h); }
void Form::bindKeyPress(const std::string& name, KeyPressHandler h) { keyPressHandlers_[name] = std::move(h); }
void Form::bindKeyDown(const std::string& name, KeyDownHandler h) { keyDownHandlers_[name] = std::move(h); }
void Form::bindMouse(const std::string& name, MouseHandler h) { mouseHandlers_[name] = std::move(h); }
void Form::bindFormHandler(const std::string& name, FormHandler h) { formHandlers_[name] = std::move(h); }
void Form::bindFormKeyDown(const std::string& name, FormKeyDownHandler h) {
  formKeyDownHandlers_[name] = std::move(h);
}
void Form::bindFormKeyPress(const std::string& name, FormKeyPressHandler h) {
  formKeyPressHandlers_[name] = std::move(h);
}

namespace {

// Gives a pointer to the stored handler, not a copy, and null for a name that was not bound. Each
// signature has its own map, so one name can be bound once per signature.
template <class Map>
const typename Map::mapped_type* lookup(const Map& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const NotifyHandler* Form::handler(const std::string& name) const { return lookup(handlers_, name); }
const KeyPressHandler* Form::keyPressHandler(const std::string& name) const {
  return lookup(keyPressHandlers_, name);
}
const KeyDownHandler* Form::keyDownHandler(const std::string& name) const { return lookup(keyDownHandlers_, name); }
const MouseHandler* Form::mouseHandler(const std::string& name) const { return lookup(mouseHandlers_, name); }
const Form::FormHandler* Form::formHandler(const std::string& name) const { return lookup(formHandlers_, name); }
const Form::FormKeyDownHandler* Form::formKeyDownHandler(const std::string& name) const {
  return lookup(formKeyDownHandlers_, name);
}
const Form::FormKeyPressHandler* Form::formKeyPressHandler(const std::string& name) const {
  return lookup(formKeyPressHandlers_, name);
}

void Form::addObserver(FormObserver* o) {
  if (!o) return;
  for (FormObserver* existing : observers_)
    if (existing == o) return;
  observers_.push_back(o);
}

void Form::removeObserver(FormObserver* o) {
  for (auto it = observers_.begin(); it != observers_.end(); ++it)
    if (*it == o) {
      observers_.erase(it);
      return;
    }
}

// Observers are called by index so that one may remove itself meanwhile.
void Form::notifyChanged(Control& c) {
  // A control tells of changes while it is being built; observers hear of
  // it only once the form owns it.
  auto it = byName_.find(c.name());
  // The name alone is not enough: a control being built may carry the name of one already
  // registered, so the address must match too.
  if (it == byName_.end() || it->second.get() != &c) return;
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->controlChanged(c);
}

void Form::notifyPopup(PopupMenu& m, int x, int y) {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->popupRequested(m, x, y);
}

void Form::notifyForm() {
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->formChanged();
}

void Form::notifyFocus() {
  // focused_ is read anew for each observer, so when one of them moves the focus, those after it
  // are given the current control.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->focusChanged(focused_);
}

}  // namespace ui

// Focus moves and the tab order of a form.
#include <algorithm>
#include <cctype>

#include "ui/Controls.h"
#include "ui/Form.h"

namespace ui {

namespace {

// The containers around a control, innermost first.
std::vector<Control*> containersOf(Control* c) {
  std::vector<Control*> chain;
  for (Control* p = c ? c->parent() : nullptr; p; p = p->parent()) chain.push_back(p);
  return chain;
}

bool isEdit(const Control& c) {
  return c.kind() == ControlKind::Edit || c.kind() == ControlKind::NumericEdit ||
         c.kind() == ControlKind::LabeledEdit || c.kind() == ControlKind::SpinEdit;
}

bool takesTab(const Control& c) { return c.canFocus() && c.tabStop() && c.showing() && c.effectivelyEnabled(); }

// Leaves out tabStop(), so a label's mnemonic reaches a control that Tab skips.
bool takesFocusByKey(const Control& c) { return c.canFocus() && c.showing() && c.effectivelyEnabled(); }

// Walks depth first: a container comes right before its children. The level is a copy, so sorting
// leaves the caller's list alone, and the stable sort keeps controls of equal tabOrder() in their
// given order.
void appendInTabOrder(std::vector<Control*>& out, std::vector<Control*> level) {
  std::stable_sort(level.begin(), level.end(),
                   [](const Control* a, const Control* b) { return a->tabOrder() < b->tabOrder(); });
  for (Control* c : level) {
    out.push_back(c);
    if (!c->children().empty()) appendInTabOrder(out, c->children());
  }
}

}  // namespace

// Called from a handler during a move, it only queues the request, so the focus has not changed
// yet when it returns.
void Form::setFocus(Control* c) {
  pendingFocus_.push_back(c);
  if (movingFocus_) return;  // runs once the running move has finished
  movingFocus_ = true;
  struct Reset {
    Form& form;
    // Runs on an exception from a handler too; otherwise the form would stay marked as moving and
    // later calls would only queue.
    ~Reset() {
      form.movingFocus_ = false;
      form.pendingFocus_.clear();
    }
  } reset{*this};
  while (!pendingFocus_.empty()) {
    Control* next = pendingFocus_.front();
    pendingFocus_.erase(pendingFocus_.begin());
    moveFocus(next);
  }
}

// Containers are left from the inside out and entered from the outside in. Between edits in two
// panels of one group, the handlers run for the old edit, its panel, the new panel and the new
// edit; the group gets none.
void Form::moveFocus(Control* target) {
  if (target == focused_) return;
  if (target && &target->form() != this) throw std::invalid_argument("control " + target->name() + " is not on form " + name_);
  Control* old = focused_;
  const std::vector<Control*> left = containersOf(old);
  const std::vector<Control*> entered = containersOf(target);
  auto inside = [](const std::vector<Control*>& chain, Control* c) {
    return std::find(chain.begin(), chain.end(), c) != chain.end();
  };
  // finishEdit() has already run onExit for this control, so it is not run twice. The containers
  // still get theirs.
  const bool exitDone = old && old == editFinished_;
  editFinished_ = nullptr;
  // A key that moves the focus and then still edits the control it left
  // (Backspace) finishes it once it has edited (Form::pressKey).
  if (old && !exitDone && old != keyTarget_) old->finishEditing();
  if (old && !exitDone && old->onExit) old->onExit(*old);
  for (Control* p : left) {
    if (inside(entered, p)) break;
    if (p->onExit) p->onExit(*p);
  }
  focused_ = target;
  // finishEdit() compares against this. It is taken before the onEnter handlers, so text they set
  // counts as a change.
  textOnEntry_ = target ? target->text() : std::string();
  if (target && isEdit(*target)) target->selectAll();
  notifyFocus();
  for (auto it = entered.rbegin(); it != entered.rend(); ++it)
    if (!inside(left, *it) && (*it)->onEnter) (*it)->onEnter(**it);
  if (target && target->onEnter) target->onEnter(*target);
}

// Holds controls that cannot take the focus as well, so nextTabStop() can start from one of them.
std::vector<Control*> Form::tabSequence() const {
  std::vector<Control*> roots;
  for (Control* c : order_)
    if (!c->parent()) roots.push_back(c);
  std::vector<Control*> out;
  out.reserve(order_.size());
  appendInTabOrder(out, roots);
  return out;
}

Control* Form::nextTabStop(Control* from, bool forward) const {
  const std::vector<Control*> seq = tabSequence();
  const int n = static_cast<int>(seq.size());
  if (n == 0) return nullptr;
  const auto at = std::find(seq.begin(), seq.end(), from);
  // Not in the sequence (nullptr, the form): start before the first going
  // forward, after the last going backward.
  int start = at != seq.end() ? static_cast<int>(at - seq.begin()) : (forward ? n - 1 : 0);
  int i = start;
  do {
    // Adding n keeps the remainder from going negative: with n = 4, back from 0 is 3. The start is
    // tested last, so a lone tab stop finds itself.
    i = forward ? (i + 1) % n : (i + n - 1) % n;
    if (takesTab(*seq[static_cast<std::size_t>(i)])) return seq[static_cast<std::size_t>(i)];
  } while (i != start);
  return nullptr;
}

// Finishes a changed edit without moving the focus itself. The control is noted in editFinished_
// for moveFocus(), and the next pressKey() clears the note.
void Form::finishEdit() {
  Control* c = focused_;
  if (!c || c->text() == textOnEntry_) return;
  editFinished_ = nullptr;
  c->finishEditing();
  if (c->onExit) c->onExit(*c);
  // The handler may have moved the focus (a box, a reload): then the move
  // already left the control.
  if (focused_ == c) editFinished_ = c;
}

std::vector<Form::Mnemonic> Form::mnemonics() const {
  std::vector<Mnemonic> out;
  for (Control* c : controls()) {
    if (!c->showing()) continue;
    char32_t letter = 0;
    if (c->kind() == ControlKind::Label)
      letter = static_cast<const Label&>(*c).mnemonic();
    else if (c->kind() == ControlKind::Button)
      letter = mnemonicOf(c->caption());
    if (letter) out.push_back({letter, c});
  }
  return out;
}

bool Form::pressMnemonic(char32_t letter) {
  // std::tolower is defined only for unsigned char values and EOF, so just ASCII is folded.
  if (letter < 0x80) letter = static_cast<char32_t>(std::tolower(static_cast<int>(letter)));
  for (const Mnemonic& m : mnemonics()) {
    if (m.letter != letter) continue;
    if (m.control->kind() == ControlKind::Button) {
      // A disabled button does not block another control with the same letter.
      if (!m.control->effectivelyEnabled()) continue;
      static_cast<Button&>(*m.control).click();
      return true;
    }
    // mnemonics() lists only labels and buttons, so this is a label; another kind added there
    // needs its own branch before this cast.
    Control* target = find(static_cast<const Label&>(*m.control).focusControl());
    if (!target || !takesFocusByKey(*target)) continue;
    setFocus(target);
    return true;
  }
  return false;
}

void Form::selectNext(Control* from, bool forward) {
  if (Control* c = nextTabStop(from, forward)) setFocus(c);
}

}  // namespace ui

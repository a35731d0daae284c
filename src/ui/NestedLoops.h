#pragma once
// The nested loops a front end runs while the model handles a person's key
// or mouse press: its dialogs, modal forms and popup menus. A loop that ran
// in between took the key's or the press's moment: the native control does
// not act on the key afterwards, and a press that moved the focus is spent.
namespace ui {

class NestedLoops {
 public:
  // A loop begins.
  void note() { ++count_; }
  unsigned long count() const { return count_; }

 private:
  unsigned long count_ = 0;
};

// Taken before the model handles a key or a press; tells afterwards
// whether a nested loop ran meanwhile.
class NestedLoopWatch {
 public:
  explicit NestedLoopWatch(const NestedLoops& loops) : loops_(loops), before_(loops.count()) {}
  bool loopRan() const { return loops_.count() != before_; }

 private:
  const NestedLoops& loops_;
  unsigned long before_;
};

}  // namespace ui

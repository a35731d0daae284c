#pragma once
// A front end's writing of the model's state into native controls. While
// it runs, what the controls report (a text changed, an item selected) is
// the front end's own doing and not a person's: the views ignore it.
namespace ui {

class RenderGuard;

// How deep a window is in rendering; one per window.
class RenderDepth {
 public:
  bool rendering() const { return depth_ > 0; }

 private:
  friend class RenderGuard;
  int depth_ = 0;
};

// Marks its scope as rendering (scopes nest).
class RenderGuard {
 public:
  explicit RenderGuard(RenderDepth& depth) : depth_(depth) { ++depth_.depth_; }
  ~RenderGuard() { --depth_.depth_; }
  RenderGuard(const RenderGuard&) = delete;
  RenderGuard& operator=(const RenderGuard&) = delete;

 private:
  RenderDepth& depth_;
};

}  // namespace ui

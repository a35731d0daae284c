#pragma once
// The main windows that exist. Every TFormPrincipal registers itself while
// it exists (MainWindowLink, a member of the window), so the error handler
// always reaches the most recently created window that still exists, never
// one that is gone.
#include <vector>

namespace workspace {

class TFormPrincipal;

class MainWindowLink {
 public:
  explicit MainWindowLink(TFormPrincipal& window);
  ~MainWindowLink();
  MainWindowLink(const MainWindowLink&) = delete;
  MainWindowLink& operator=(const MainWindowLink&) = delete;

 private:
  TFormPrincipal& window_;
};

// The most recently created main window that still exists, or nullptr.
TFormPrincipal* currentMainWindow();
// Every main window that exists, oldest first.
const std::vector<TFormPrincipal*>& liveMainWindows();

}  // namespace workspace

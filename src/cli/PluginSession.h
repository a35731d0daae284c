#pragma once
// The plug-in opened by the command line as the host opens it: a headless
// front end for the process, and CallProc on the main store's database of
// "dbconfig.ini" (beside the executables) with the given user and the
// password of the environment variable PRELVANTO_PASSWORD (empty when
// unset; never an argument). The session's end destroys the windows,
// restores the process's front end and closes the kept attachments.
//
//   cli::PluginSession session("DEMO");
//   if (!session.open(err)) return 2;
//   drive(*session.window(), session.frontEnd().scripted());
#include <iosfwd>
#include <string>

#include "ui/HeadlessFrontEnd.h"

namespace workspace {
class TFormPrincipal;
}

namespace cli {

class PluginSession {
 public:
  explicit PluginSession(std::string user);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // Checks that "dbconfig.ini" exists (false, with a line on `err`, when it
  // does not: nothing is opened).
  bool configured(std::ostream& err) const;
  // Calls CallProc; the boxes it shows go to frontEnd().scripted(). True
  // when the main window opened (is the active window).
  bool open();

  ui::HeadlessFrontEnd& frontEnd() { return frontEnd_; }
  // The window CallProc made, or nullptr.
  workspace::TFormPrincipal* window() const { return window_; }
  // The database name CallProc is given.
  std::string databaseName() const;

 private:
  std::string user_;
  ui::HeadlessFrontEnd frontEnd_;
  workspace::TFormPrincipal* window_ = nullptr;
};

}  // namespace cli

#pragma once
// The stand-in host's main window: a menu per plug-in category with an
// entry per plug-in, and a status bar with the user, the main database and
// the library id that the last opened plug-in handed back (SetLibOpen).
#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/PluginLibrary.h"

class QLabel;

namespace host {

// Who is logged in and on which database. The password stays in memory
// only, to be handed to the plug-ins; it is never shown, logged or written.
struct Session {
  std::string user;
  std::string password;
  std::string database;
};

class HostWindow : public QMainWindow {
 public:
  HostWindow(const std::vector<std::unique_ptr<PluginLibrary>>& plugins, Session session);
  ~HostWindow() override;

  // The one host window of the process (for SetLibOpen), or nullptr.
  static HostWindow* instance();

  // Opens a plug-in as the menu command does: CallProc with the plug-in's
  // description as caption, this window as owner, the plug-in's library id,
  // the main database and the session's credentials.
  void openPlugin(const PluginLibrary& plugin);
  // The plug-in whose description (or file name) is `name`, or nullptr.
  const PluginLibrary* findPlugin(const std::string& name) const;
  // The library id the host gives a plug-in (its place in the list, from 1).
  std::int32_t libraryId(const PluginLibrary& plugin) const;

  // What SetLibOpen received; shown in the status bar.
  void libraryOpened(std::int32_t id);
  std::int32_t lastLibraryOpened() const { return lastLibraryOpened_; }

  // The most recently shown window that a plug-in opened over this one.
  QWidget* pluginWindow() const;

 private:
  void buildMenus();
  const std::vector<std::unique_ptr<PluginLibrary>>& plugins_;
  Session session_;
  QLabel* libraryLabel_ = nullptr;
  std::int32_t lastLibraryOpened_ = 0;
};

}  // namespace host

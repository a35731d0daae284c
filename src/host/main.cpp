// voq-host: a stand-in for the VOQ ERP host.
#include <QApplication>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "host/HostSettings.h"
#include "host/HostWindow.h"
#include "host/LoginDialog.h"
#include "host/PluginLibrary.h"
#include "host/QtTranslations.h"
#include "host/WhenPainted.h"
#include "platform/Paths.h"
#include "platform/StopSignals.h"

namespace {

// A variable that is set but empty counts as unset. QT_QPA_PLATFORM counts as a display, so a
// platform chosen by the caller is not replaced by the offscreen one in main.
bool hasDisplay() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

// Works without a QApplication, since main returns through it before creating one. Skipped
// libraries go to the error output, apart from the tab-separated list, and do not change the exit
// code.
int listPlugins(const std::string& folder) {
  std::vector<std::string> skipped;
  const auto plugins = host::loadPlugins(folder, skipped);
  for (const std::string& s : skipped) std::cerr << "voq-host: skipped " << s << '\n';
  for (const auto& p : plugins)
    std::cout << p->fileName() << '\t' << p->category() << '\t' << p->description() << '\t' << p->categoryIcon()
              << '\t' << p->selectIcon() << '\n';
  return 0;
}

// The offscreen platform's screen for the picture taken without a display:
// 1280x800, the commonest screen of the stores' desktops, written as the
// platform's configuration file next to the picture. Returns the platform
// setting, plain "offscreen" (an 800x800 screen) when the file cannot be
// written.
std::string offscreenPlatform(const std::filesystem::path& picture) {
  std::error_code ec;
  const std::filesystem::path folder = picture.has_parent_path() ? picture.parent_path() : std::filesystem::path(".");
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path config = folder / "voq-host-screen.json";
  std::FILE* f = std::fopen(config.string().c_str(), "w");
  if (!f) return "offscreen";
  const bool written =
      std::fputs("{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":1280,\"height\":800,"
                 "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n",
                 f) >= 0;
  if (std::fclose(f) != 0 || !written) return "offscreen";
  return "offscreen:configfile=" + config.string();
}

bool saveWindowPicture(QWidget& window, const std::string& path) {
  std::error_code ec;
  const std::filesystem::path file(path);
  // The error code is not looked at: if the folder is still missing afterwards, save fails and the
  // result is false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const QPixmap picture = window.grab();
  return !picture.isNull() && picture.save(QString::fromStdString(path), "PNG");
}

// SIGTERM and SIGINT end the host as closing its window does: the signal's
// number comes through a pipe (platform/StopSignals.h), and the
// application's loop, told by the pipe, exits with 128 + the number; the
// host window goes, and with it the plug-ins' windows and their
// attachments. A signal that comes while no loop runs yet (the login dialog
// aside) is acted on when it starts.
int stopSignals = -1;

void takeStopSignals() { stopSignals = platform::takeStopSignalsIntoPipe(); }

void exitOnStopSignal(QApplication& app) {
  if (stopSignals < 0) return;
  auto* notifier = new QSocketNotifier(stopSignals, QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app,
                   [] { QCoreApplication::exit(128 + platform::readStopSignal(stopSignals)); });
}

}  // namespace

int main(int argc, char** argv) {
  takeStopSignals();
  host::HostOptions options;
  try {
    options = host::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const host::UsageError& e) {
    std::cerr << "voq-host: " << e.what() << "\n\n" << host::usageText();
    return 2;
  }
  if (options.help) {
    std::cout << host::usageText();
    return 0;
  }
  const std::string hostFolder = platform::executableFolder();
  const std::string pluginFolder = options.pluginFolder.empty() ? hostFolder : options.pluginFolder;
  if (options.list) return listPlugins(pluginFolder);

  // Without a display: open the plug-in on the offscreen platform as the
  // demo user, take its picture and stop.
  if (!hasDisplay()) {
    if (!options.user) options.user = "DEMO";
    if (!options.screenshot)
      options.screenshot = (std::filesystem::path(hostFolder).parent_path().parent_path() / "screenshots" / "voq-host.png").string();
    setenv("QT_QPA_PLATFORM", offscreenPlatform(*options.screenshot).c_str(), 1);
  }

  // The plug-ins outlive the application object: they are unloaded last.
  std::vector<std::string> skipped;
  std::vector<std::unique_ptr<host::PluginLibrary>> plugins;

  QApplication app(argc, argv);
  exitOnStopSignal(app);
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setApplicationName(QStringLiteral("VOQ"));
  host::loadQtTranslations(app);
  plugins = host::loadPlugins(pluginFolder, skipped);
  for (const std::string& s : skipped) std::cerr << "voq-host: skipped " << s << '\n';
  if (options.screenshot && !options.open && !plugins.empty()) options.open = plugins.front()->description();

  host::Session session;
  session.database = host::mainDatabasePath(options, hostFolder);
  if (options.user) {
    session.user = *options.user;
    if (const char* password = std::getenv("VOQ_PASSWORD")) session.password = password;
  } else {
    host::LoginDialog login(QStringLiteral("DEMO"), QString::fromStdString(session.database));
    if (login.exec() != QDialog::Accepted) return 0;
    session.user = login.user().toStdString();
    session.password = login.password().toStdString();
  }

  auto window = std::make_unique<host::HostWindow>(plugins, session);
  window->show();

  int status = 0;
  if (options.open) {
    const host::PluginLibrary* plugin = window->findPlugin(*options.open);
    if (!plugin) {
      std::cerr << "voq-host: no plug-in named " << *options.open << '\n';
      return 1;
    }
    QTimer::singleShot(0, window.get(), [&, plugin] {
      window->openPlugin(*plugin);
      if (window->lastLibraryOpened() != 0) std::cout << "SetLibOpen " << window->lastLibraryOpened() << std::endl;
      if (!options.screenshot) return;
      // The picture is taken once the plug-in's window has been painted.
      QWidget* shown = window->pluginWindow();
      auto take = [&, shown](bool painted) {
        if (!painted || !saveWindowPicture(*shown, *options.screenshot)) {
          std::cerr << "voq-host: no picture of the plug-in's window was taken\n";
          status = 1;
        } else {
          std::cout << *options.screenshot << std::endl;
        }
        // exit, not quit: quit asks every window to close first.
        QCoreApplication::exit(status);
      };
      if (shown)
        host::whenPainted(*shown, take);
      else
        take(false);
    });
  }
  const int rc = app.exec();
  window.reset();
  return status != 0 ? status : rc;
}

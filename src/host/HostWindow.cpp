/*
 * Builds the host's main window and carries a menu click through to a plug-in. The constructor
 * turns the plug-in list and the session into menus and a status bar; a plug-in's entry leads to
 * openPlugin, which packs the session and the library id into CallProcArgs and calls the library.
 * The id can come back by another way: SetLibOpen finds the window through instance() and reports
 * to libraryOpened. The window refers to the plug-in list without owning it, so the list must
 * outlive the window.
 */
#include "host/HostWindow.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <map>

namespace host {

namespace {

HostWindow* theWindow = nullptr;

QString q(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The host's icon numbers stand for a few of the style's standard icons.
QIcon iconFor(std::int32_t number) {
  static const QStyle::StandardPixmap icons[] = {
      QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView, QStyle::SP_DirIcon,
      QStyle::SP_ComputerIcon, QStyle::SP_DriveHDIcon, QStyle::SP_DesktopIcon};
  const auto count = static_cast<std::int32_t>(std::size(icons));
  // The remainder keeps the sign of the number, so count is added before the second one: with six
  // icons, 7 gives 1, and -1 gives -1 + 6 = 5, the last icon.
  const std::int32_t index = ((number % count) + count) % count;
  return QApplication::style()->standardIcon(icons[index]);
}

}  // namespace

HostWindow::HostWindow(const std::vector<std::unique_ptr<PluginLibrary>>& plugins, Session session)
    : plugins_(plugins), session_(std::move(session)) {
  theWindow = this;
  setObjectName(QStringLiteral("HostWindow"));
  setWindowTitle(QStringLiteral("VOQ Retaguarda"));
  resize(900, 560);

  auto* central = new QWidget(this);
  central->setAutoFillBackground(true);
  QPalette p = central->palette();
  p.setColor(QPalette::Window, Qt::white);
  central->setPalette(p);
  auto* layout = new QVBoxLayout(central);
  auto* title = new QLabel(QStringLiteral("<h2>VOQ Retaguarda</h2>"
                                          "<p>Abra um módulo pelo menu.</p>"),
                           central);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  setCentralWidget(central);

  statusBar()->addWidget(new QLabel(QStringLiteral("Usuário: ") + q(session_.user), this));
  statusBar()->addWidget(new QLabel(QStringLiteral("Banco: ") +
                                        (session_.database.empty() ? QStringLiteral("(nenhum)") : q(session_.database)),
                                    this),
                         1);
  libraryLabel_ = new QLabel(QStringLiteral("Biblioteca aberta: -"), this);
  libraryLabel_->setObjectName(QStringLiteral("libraryLabel"));
  statusBar()->addPermanentWidget(libraryLabel_);
  buildMenus();
}

HostWindow::~HostWindow() {
  // The plug-ins' windows belong to this one and go first, while it is
  // still a whole window.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow()) delete w;
  // Cleared only after the loop, so that instance() still answers while the plug-ins' windows are
  // being destroyed; the test leaves the pointer alone if a newer window has taken it over.
  if (theWindow == this) theWindow = nullptr;
}

HostWindow* HostWindow::instance() { return theWindow; }

namespace {

// The text with an Alt mnemonic on its first letter that no other menu of
// the bar has taken ("Cálculos" becomes "&Cálculos" beside "&Arquivo");
// without a free letter it stays as it is. A literal "&" is doubled.
QString withMnemonic(const QString& text, QString& taken) {
  QString escaped = text;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // A doubled "&" is no letter and is passed over, so the mark never splits the pair. With "ac"
  // taken, "Cadastro" skips C and a, becomes "Ca&dastro", and taken grows to "acd".
  for (qsizetype i = 0; i < escaped.size(); ++i) {
    const QChar c = escaped[i].toLower();
    if (!c.isLetterOrNumber() || taken.contains(c)) continue;
    taken += c;
    return escaped.left(i) + QLatin1Char('&') + escaped.mid(i);
  }
  return escaped;
}

}  // namespace

void HostWindow::buildMenus() {
  // Reserves the letter of "&Arquivo", which does not go through withMnemonic.
  QString taken = QStringLiteral("a");
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Arquivo"));
  file->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
  std::map<std::string, QMenu*> categories;
  for (const auto& plugin : plugins_) {
    // A new key starts as a null pointer, and the reference writes the menu back into the map. The
    // first plug-in of a category creates its menu, so the menus stand in plug-in order, not in
    // the map's order.
    QMenu*& menu = categories[plugin->category()];
    if (!menu) {
      // A menu bar shows an icon instead of the text: the category's icon
      // number is told in the entry's tip.
      menu = menuBar()->addMenu(withMnemonic(q(plugin->category()), taken));
      menu->menuAction()->setToolTip(QStringLiteral("%1 (ícone %2)").arg(q(plugin->category())).arg(plugin->categoryIcon()));
    }
    QAction* action = menu->addAction(iconFor(plugin->selectIcon()), q(plugin->description()));
    action->setStatusTip(q(plugin->fileName()));
    const PluginLibrary* target = plugin.get();
    connect(action, &QAction::triggered, this, [this, target] { openPlugin(*target); });
  }
}

// Compares addresses, so only an object held in the list has an id: the first gets 1, and 0 is
// left for one that is not there.
std::int32_t HostWindow::libraryId(const PluginLibrary& plugin) const {
  for (size_t i = 0; i < plugins_.size(); ++i)
    if (plugins_[i].get() == &plugin) return static_cast<std::int32_t>(i + 1);
  return 0;
}

const PluginLibrary* HostWindow::findPlugin(const std::string& name) const {
  for (const auto& plugin : plugins_)
    if (plugin->description() == name || plugin->fileName() == name) return plugin.get();
  return nullptr;
}

void HostWindow::openPlugin(const PluginLibrary& plugin) {
  CallProcArgs args;
  args.caption = plugin.description();
  args.owner = static_cast<QWidget*>(this);
  args.libraryId = libraryId(plugin);
  args.database = session_.database;
  args.user = session_.user;
  args.password = session_.password;
  plugin.callProc(args);
}

void HostWindow::libraryOpened(std::int32_t id) {
  lastLibraryOpened_ = id;
  libraryLabel_->setText(QStringLiteral("Biblioteca aberta: %1").arg(id));
}

QWidget* HostWindow::pluginWindow() const {
  QWidget* found = nullptr;
  // The menu bar, status bar and central widget are direct children too, but not windows. The loop
  // runs to the end, so among several visible windows the last in child order wins; none gives
  // nullptr.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isWindow() && w->isVisible()) found = w;
  return found;
}

}  // namespace host

/*
 * Turns the program's requests for message boxes, text prompts and file choices into Qt dialogs
 * built on the stack, run to the end, and translated back into plain values. The three kinds
 * follow one path: pick a parent window, configure the dialog, note the nested loop, take a
 * ReturnFocus, then exec. The focus guard must exist before exec, because it remembers the window
 * that is active at its construction. Both file dialogs share one preparation step and one step
 * that reads the answer. The wait cursor is the only state changed here that outlasts a call.
 */
#include "qtview/QtDialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStringList>
#include <algorithm>

#include "qtview/ClerkFileList.h"
#include "qtview/Convert.h"

namespace qtview {

namespace {

// Each button maps to the Qt standard button of the same meaning, which also gives it its role and
// place in the box. The return after the switch covers a value outside the enumerators.
QMessageBox::StandardButton toStandard(ui::MsgButton b) {
  switch (b) {
    case ui::MsgButton::Ok: return QMessageBox::Ok;
    case ui::MsgButton::Cancel: return QMessageBox::Cancel;
    case ui::MsgButton::Yes: return QMessageBox::Yes;
    case ui::MsgButton::No: return QMessageBox::No;
    case ui::MsgButton::Abort: return QMessageBox::Abort;
    case ui::MsgButton::Retry: return QMessageBox::Retry;
    case ui::MsgButton::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

// The ampersand marks the letter that works as the Alt shortcut. The texts are UTF-8 ("Não"), so
// callers must decode them as such.
const char* buttonText(ui::MsgButton b) {
  switch (b) {
    case ui::MsgButton::Ok: return "OK";
    case ui::MsgButton::Cancel: return "Cancelar";
    case ui::MsgButton::Yes: return "&Sim";
    case ui::MsgButton::No: return "&Não";
    case ui::MsgButton::Abort: return "&Abortar";
    case ui::MsgButton::Retry: return "&Repetir";
    case ui::MsgButton::Ignore: return "&Ignorar";
  }
  return "OK";
}

QMessageBox::Icon toQtIcon(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::None: return QMessageBox::NoIcon;
    case ui::MsgIcon::Information: return QMessageBox::Information;
    case ui::MsgIcon::Warning: return QMessageBox::Warning;
    case ui::MsgIcon::Error: return QMessageBox::Critical;
    case ui::MsgIcon::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

// What a box closed without a choice answers.
ui::MsgButton closedAnswer(const ui::MsgButtons& buttons) {
  // For example, {Yes, No} gives No, and {Abort, Retry, Ignore} has neither Cancel nor No and
  // gives Abort, its first button.
  auto has = [&](ui::MsgButton b) { return std::find(buttons.begin(), buttons.end(), b) != buttons.end(); };
  if (has(ui::MsgButton::Cancel)) return ui::MsgButton::Cancel;
  if (has(ui::MsgButton::No)) return ui::MsgButton::No;
  return buttons.empty() ? ui::MsgButton::Ok : buttons.front();
}

// The window a dialog belongs to: the modal dialog on top, else the active
// window, so the dialog is centred over what the person is looking at.
QWidget* dialogParent() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// For the length of a dialog: afterwards the window the person was in gets
// the focus back, as on Windows (not every Qt platform does it by itself).
class ReturnFocus {
 public:
  ReturnFocus() : window_(QApplication::activeWindow()) {}
  ~ReturnFocus() {
    // The QPointer turns null if the window was deleted while the dialog ran, and a window hidden
    // meanwhile is left alone.
    if (window_ && window_->isVisible()) window_->activateWindow();
  }
  ReturnFocus(const ReturnFocus&) = delete;
  ReturnFocus& operator=(const ReturnFocus&) = delete;

 private:
  QPointer<QWidget> window_;
};

void prepareFileDialog(QFileDialog& dialog, const ui::FileDialogRequest& request) {
  // Comes first because the proxy model and the child widgets looked up below exist only in Qt's
  // own dialog, not in the platform's native one.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setLocale(clerkLocale());
  // Sizes, dates and types in Portuguese whatever the desktop's language.
  dialog.setProxyModel(new ClerkFileList(&dialog));
  if (!request.title.empty()) dialog.setWindowTitle(toQString(request.title));
  const QString filter = toQtFilter(request.filter);
  if (!filter.isEmpty()) dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  if (!request.initialDir.empty()) dialog.setDirectory(toQString(request.initialDir));
  if (!request.defaultExt.empty()) {
    QString ext = toQString(request.defaultExt);
    // ".xlsx" and "xlsx" thus give the same suffix.
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
  }
  // After setDirectory, so that a bare name is taken relative to the initial directory.
  if (!request.fileName.empty()) dialog.selectFile(toQString(request.fileName));
  // The detail view, wide enough that the size, type and date columns show
  // whole beside the names.
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(860, 500);
  // The tree, side bar and splitter are found by the object names Qt gives them internally. Where
  // a name is not found, the lookup yields null and the dialog keeps its default proportions.
  if (auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    QHeaderView* header = files->header();
    // With the last section stretching too, the date column would share the spare width that is
    // meant for the names in column 0.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
      header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  // The places beside the list ("Computador", the folders) whole.
  if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
    if (auto* split = dialog.findChild<QSplitter*>(QStringLiteral("splitter"))) {
      const int width = std::max(places->sizeHintForColumn(0) + 2 * places->frameWidth() + 8, 140);
      // Needs the resize above: with a side bar of 140, the list gets 860 - 140 = 720.
      split->setSizes({width, dialog.width() - width});
    }
}

std::optional<std::string> runFileDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return toUtf8(files.front());
}

}  // namespace

// Walks the parts in pairs of description and patterns. A last part without a partner is ignored,
// and an empty filter yields an empty string, on which prepareFileDialog sets no filters.
QString toQtFilter(const std::string& windowsFilter) {
  const QStringList parts = toQString(windowsFilter).split(u'|');
  QStringList filters;
  static const QRegularExpression parenthesised(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    description.remove(parenthesised);
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      // To Qt "*.*" demands a dot in the name, which would hide files without an extension.
      patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty()) continue;
    // Both arguments go into one arg call, so a "%2" inside a description is not taken for a
    // placeholder.
    filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
  }
  return filters.join(QStringLiteral(";;"));
}

const char* defaultCaption(ui::MsgIcon icon) {
  switch (icon) {
    case ui::MsgIcon::Information: return "Informação";
    case ui::MsgIcon::Warning: return "Aviso";
    case ui::MsgIcon::Error: return "Erro";
    case ui::MsgIcon::Confirmation: return "Confirmação";
    case ui::MsgIcon::None: break;
  }
  return "";
}

// Takes back a wait cursor still showing; without one the call returns at once and leaves other
// override cursors untouched.
QtDialogs::~QtDialogs() { setWaitCursor(false); }

ui::MsgButton QtDialogs::messageBox(const ui::MessageBoxRequest& request) {
  QMessageBox box(dialogParent());
  box.setIcon(toQtIcon(request.icon));
  box.setWindowTitle(toQString(request.caption.empty() ? defaultCaption(request.icon) : request.caption));
  box.setText(toQString(request.text));
  // Keeps text that looks like markup, such as "<b>", from being interpreted.
  box.setTextFormat(Qt::PlainText);
  // From here on the list has at least one button, which the front() below relies on.
  const ui::MsgButtons buttons = request.buttons.empty() ? ui::MsgButtons{ui::MsgButton::Ok} : request.buttons;
  std::vector<std::pair<QAbstractButton*, ui::MsgButton>> made;
  for (ui::MsgButton b : buttons) {
    QPushButton* pb = box.addButton(toStandard(b));
    pb->setText(QString::fromUtf8(buttonText(b)));
    made.emplace_back(pb, b);
  }
  const ui::MsgButton def = request.defaultButton.value_or(buttons.front());
  const ui::MsgButton onClose = closedAnswer(buttons);
  for (auto& [widget, b] : made) {
    if (b == def) box.setDefaultButton(static_cast<QPushButton*>(widget));
    // Escape and the close box then count as a click on this button.
    if (b == onClose) box.setEscapeButton(widget);
  }
  loops_->note();
  ReturnFocus back;
  box.exec();
  for (auto& [widget, b] : made)
    if (box.clickedButton() == widget) return b;
  return onClose;
}

// A cancelled prompt gives nullopt, while an empty text that was accepted gives an empty string.
std::optional<std::string> QtDialogs::inputQuery(const std::string& caption, const std::string& prompt,
                                                 const std::string& initial) {
  QInputDialog dialog(dialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(toQString(caption));
  dialog.setLabelText(toQString(prompt));
  dialog.setTextValue(toQString(initial));
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  loops_->note();
  ReturnFocus back;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return toUtf8(dialog.textValue());
}

std::optional<std::string> QtDialogs::openFile(const ui::FileDialogRequest& request) {
  QFileDialog dialog(dialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  prepareFileDialog(dialog, request);
  loops_->note();
  ReturnFocus back;
  return runFileDialog(dialog);
}

std::optional<std::string> QtDialogs::saveFile(const ui::FileDialogRequest& request) {
  QFileDialog dialog(dialogParent());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Whether an existing file may be replaced is the system's question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  prepareFileDialog(dialog, request);
  loops_->note();
  ReturnFocus back;
  return runFileDialog(dialog);
}

void QtDialogs::beep() { QApplication::beep(); }

void QtDialogs::setWaitCursor(bool wait) {
  // Qt stacks override cursors, so each push needs its own pop. The flag allows one push at a
  // time: true, true, false pushes once and pops once.
  if (wait == waiting_) return;
  waiting_ = wait;
  if (wait)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

// Handlers run inside this call, so the caller's windows and data may have changed when it
// returns.
void QtDialogs::processMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace qtview

#include "plugin/ErrorReport.h"

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "dataset/DatasetError.h"
#include "dataset/ListFile.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "persist/SaveRunError.h"
#include "platform/Date.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "sheet/SheetError.h"
#include "ui/ExceptionHandler.h"
#include "ui/FrontEnd.h"
#include "workspace/MainWindowLink.h"
#include "workspace/TFormPrincipal.h"

namespace plugin {

namespace {

constexpr const char* kAdministrator = "Para mais informações fale com o Administrador do Sistema";

std::uint64_t reported = 0;
std::string lastReported;
bool failureOfConnectionShown = false;
// A log that could be written nowhere is told once in the process, in the
// next box shown.
bool logFailureTold = false;
std::string logFailureNotice;

struct Report {
  std::string message;
  std::string classe;
};

void show(const std::string& message) {
  // Two carriage returns between the message and the administrator line.
  std::string text = message + "\r\r" + kAdministrator;
  if (!logFailureNotice.empty()) {
    text += "\r\r" + logFailureNotice;
    logFailureNotice.clear();
  }
  ui::dialogs().information(text);
}

void report(workspace::TFormPrincipal* mainWindow, const std::exception& e) {
  // Read first, so that the log names the control focused when the error arrived, whatever the
  // reconnect or the box changes later.
  const std::string focusName = mainWindow && mainWindow->focused() ? mainWindow->focused()->name() : std::string();
  const std::string legend = mainWindow ? mainWindow->caption() : std::string();
  const Report error{e.what(), NameOfClass(e)};
  ++reported;
  lastReported = error.message;
  // Set before the box opens, so that an activation that follows the box already sees it. An error
  // of another kind clears it again.
  failureOfConnectionShown = isConnectionFailure(e);

  // The connection of a deadlocked transaction is of no more use: work that
  // was not committed goes with it, and the person can repeat the action.
  std::optional<Report> failureAtReconnect;
  if (mainWindow && error.message.find("deadlock") != std::string::npos) {
    // A failed reconnect is kept and not thrown, so that the original error is still logged and
    // shown, and comes first.
    try {
      mainWindow->AIBVOQ.reconnectFresh();
    } catch (const std::exception& r) {
      failureAtReconnect = Report{std::string("Não foi possível reconectar ao banco de dados: ") + r.what(),
                                 NameOfClass(r)};
    }
  }

  // Both entries are written before the first box, so the log is complete even if showing a box
  // throws.
  GravarLogErro(error.message, error.classe, focusName, legend);
  if (failureAtReconnect) GravarLogErro(failureAtReconnect->message, failureAtReconnect->classe, focusName, legend);
  show(error.message);
  if (failureAtReconnect) show(failureAtReconnect->message);
}

}  // namespace

// Tries the known types in turn and returns at the first match. A base class placed above one of
// its derived classes would hide it, so a new type must go in before its bases.
std::string NameOfClass(const std::exception& e) {
  // Most derived first.
  if (const auto* run = dynamic_cast<const persist::SaveRunError*>(&e)) {
    try {
      // A save error only wraps the real cause. Rethrowing it is the way to get at its type, and
      // the recursion also unwraps a wrapper within a wrapper. A cause that is no std::exception
      // falls through, and the wrapper itself is then classified.
      std::rethrow_exception(run->original());
    } catch (const std::exception& original) {
      return NameOfClass(original);
    } catch (...) {
    }
  }
  if (dynamic_cast<const db::DbError*>(&e)) return db::DbError::className;
  if (dynamic_cast<const db::ConversionError*>(&e)) return db::ConversionError::className;
  if (dynamic_cast<const dataset::ListFileError*>(&e)) return dataset::ListFileError::className;
  if (dynamic_cast<const dataset::DatasetError*>(&e)) return dataset::DatasetError::className;
  if (dynamic_cast<const sheet::SheetError*>(&e)) return sheet::SheetError::className;
  if (dynamic_cast<const platform::IniFileError*>(&e)) return platform::IniFileError::className;
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "EOutOfMemory";
  // Standard exceptions are mapped as well: std::stoi("x") throws std::invalid_argument and is
  // logged as "EConvertError", while a number too large for int throws std::out_of_range and
  // becomes "ERangeError".
  if (dynamic_cast<const std::out_of_range*>(&e)) return "ERangeError";
  if (dynamic_cast<const std::invalid_argument*>(&e)) return "EConvertError";
  return "Exception";
}

void GravarLogErro(const std::string& message, const std::string& classe, const std::string& focusName,
                   const std::string& legend) {
  try {
    const std::string when = platform::DateTime::now().toString();
    auto append = [&](const std::string& filePath) {
      std::vector<std::string> lines;
      if (platform::fileExists(filePath))
        lines = {"", std::string(62, '-'), ""};
      else
        lines = {std::string(62, '='), ""};
      lines.push_back("DATA/HORA............: " + when);
      lines.push_back("Tipo de Erro.........: " + classe);
      lines.push_back("Descrição............: " + message);
      lines.push_back("Objeto com foco......: " + focusName);
      lines.push_back("Módulo...............: " + legend);
      lines.push_back("");
      return platform::appendCp1252Lines(filePath, lines);
    };
    const std::string beside = platform::executableFolder() + "VOQError.log";
    if (append(beside)) return;
    // A host under "Program Files" run by a standard user: the user's own
    // folder takes the log.
    const std::string own = platform::userFallbackFolder();
    if (!own.empty() && platform::createFolders(own) && append(own + "VOQError.log")) return;
    if (!logFailureTold) {
      logFailureTold = true;
      logFailureNotice = "O registro de erros não pôde ser gravado em " + beside +
                         (own.empty() ? std::string() : " nem em " + own + "VOQError.log") +
                         ": este erro e os próximos não ficam registrados.";
    }
  } catch (...) {
    // A log that cannot be written never stops the report.
  }
}

void TratarErro(workspace::TFormPrincipal& mainWindow, const std::exception& e) { report(&mainWindow, e); }

bool isConnectionFailure(const std::exception& e) {
  const auto* db = dynamic_cast<const db::DbError*>(&e);
  // The cast gives null for any other type of error, which then counts as no connection failure.
  return db && db->connectionFailure();
}

bool connectionFailureShown() { return failureOfConnectionShown; }
void noteActivationSucceeded() { failureOfConnectionShown = false; }

// Leaves the count, the last message and the connection flag alone, so a failure logged here does
// not change what connectionFailureShown() answers.
void logOnly(workspace::TFormPrincipal* mainWindow, const std::exception& e) {
  // GravarLogErro catches its own errors, but the focus, caption and class name are worked out
  // before it is entered and need this guard.
  try {
    const std::string focusName = mainWindow && mainWindow->focused() ? mainWindow->focused()->name() : std::string();
    GravarLogErro(e.what(), NameOfClass(e), focusName, mainWindow ? mainWindow->caption() : std::string());
  } catch (...) {
  }
}

std::uint64_t ErrorsReported() { return reported; }
// The reference is to the shared string, which the next report overwrites; copy it to keep a
// message.
const std::string& LastErrorReported() { return lastReported; }

void InstallHandleError() {
  // The window is looked up when an error arrives, not at installation, so the handler can be
  // installed before any window exists; report() accepts nullptr.
  ui::setExceptionHandler([](const std::exception& e) { report(workspace::currentMainWindow(), e); });
}

}  // namespace plugin

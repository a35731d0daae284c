#pragma once
// Opening the plug-in: what the exported CallProc does once its arguments
// are converted to UTF-8, and the call-back into the host.
#include <cstdint>
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

struct ArgumentsCallProc {
  std::string legend;        // window caption, also in FCaption
  void* ownerWindow = nullptr;       // the host's owner of the window, or nullptr
  std::int32_t idLibrary = 0;
  std::string dbName;          // database name of the host's database
  std::string usuario;        // database user, also UsuarioAtual
  std::string passwordText;          // database password; kept only in the connection
};

// Creates a main window owned by `dono` (MainWindows.h), hands the library
// id back to the host (AvisarHost), connects AIBVOQ to the host's database
// with the given credentials, selects the main store and shows the window
// without waiting, through the front end the registered factory gives for
// the host (ui::frontEndFactory), or else the process's front end.
//
// A factory that gives none (the host runs no application of the toolkit
// the library was built with, or calls from another thread than the
// application's) refuses the call: one line on standard error with the
// factory's reason, an entry in "VOQError.log", and nothing else (no
// window, no SetLibOpen, no connection); returns nullptr. An owner the
// factory does not take as a window of its toolkit is taken as none.
//
// Any other error on the way (connection refused, wrong password, missing
// database) is written to "VOQError.log" and shown in an information box
// with its message; the window, once created, stays as far as it got,
// unshown and disconnected, and no attachment is kept for it. Errors of the
// window's activation go to the error handler, as every event error does.
// Returns the window, or nullptr when it could not be created. Throws only
// what the dialogs service throws.
workspace::TFormPrincipal* CallProc(const ArgumentsCallProc& arguments);

// Calls the running executable's export SetLibOpen with IdBiblioteca, when
// it has one; never throws.
void AvisarHost();

}  // namespace plugin

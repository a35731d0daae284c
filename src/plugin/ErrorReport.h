#pragma once
// The application-wide error handler of the plug-in and its log. Every
// exception that escapes an event handler of the plug-in's windows ends in
// TratarErro: it recovers the connection after a deadlock, appends an entry
// to "VOQError.log" and shows the message; the person then goes on in the
// window (the interrupted operation is not resumed).
#include <cstdint>
#include <exception>
#include <string>

namespace workspace {
class TFormPrincipal;
}

namespace plugin {

// The error's type as the log prints it: the class name the log's readers
// know for that kind of error ("EIBInterBaseError" for the database client's
// errors, "EConvertError" for a value that does not convert, ...), and
// "Exception" for any other error.
std::string NameOfClass(const std::exception& e);

// Appends one entry to "VOQError.log" in the running executable's folder
// (Windows-1252, CR LF): a head (a line of 62 '=' and an empty line when the
// file is new; an empty line, 62 '-' and an empty line otherwise), then the
// date and time ("dd/mm/yyyy hh:mm:ss"), the class name, the message, the
// focused control's name and the window caption, and an empty line. Where
// that folder cannot take it (a host under "Program Files" run by a standard
// user), the entry goes to "VOQError.log" in the user's fallback folder
// (platform::userFallbackFolder: Documents\Prelvanto\ on Windows). When it
// can be written nowhere, the next box the error handler shows says so, once
// in the process; never throws.
void GravarLogErro(const std::string& message, const std::string& classe, const std::string& focusName,
                   const std::string& legend);

// The handler, on a main window (its connection, focused control and
// caption): reconnects AIBVOQ afresh when the message holds "deadlock", logs,
// and shows an information box with the message and the administrator line.
// A failed reconnection is logged and shown too, after the first error.
// Throws only what the dialogs service throws.
void TratarErro(workspace::TFormPrincipal& mainWindow, const std::exception& e);

// Installs the handler for every exception that escapes an event of the
// plug-in's windows (ui::setExceptionHandler); it reports on the most
// recently created main window that still exists (without one: no
// reconnect, empty focus and caption).
void InstallHandleError();

// While the database server is away, every action fails with the lost
// connection, and the activation that follows its box would fail with it
// again at the rights re-check: that second failure is written to the log
// only, without a second box. connectionFailureShown() is true from a
// reported error that is a lost or unreachable connection
// (db::DbError::connectionFailure) until an activation succeeds
// (noteActivationSucceeded) or another error is reported.
bool connectionFailureShown();
void noteActivationSucceeded();
// Appends the error to "VOQError.log" as TratarErro does (focus and caption
// of `janela`, which may be nullptr), without showing it or counting it in
// ErrorsReported. Never throws.
void logOnly(workspace::TFormPrincipal* mainWindow, const std::exception& e);
// True for a db::DbError that is a lost or unreachable connection.
bool isConnectionFailure(const std::exception& e);

// How many errors TratarErro has reported since the library was loaded, and
// the message of the last one (for front ends that must tell that an error
// reached the handler, and for tests).
std::uint64_t ErrorsReported();
const std::string& LastErrorReported();

}  // namespace plugin

#pragma once
// Inside db/ only: the Firebird client's entry points and its errors as
// DbError.
#include <string>

#include <firebird/Interface.h>

#include "db/DbError.h"
#include "platform/Utf8ThreadLocale.h"

namespace db::client {

// The client's master interface.
Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// True for a database name the client opens in-process (a file path, also
// c:\path); false for one that goes through a server (host:path,
// host/port:path, inet://..., \\host\path).
bool isEmbeddedName(const std::string& name);

// Held around the first attach or create of the process. The embedded
// engine reads its configuration from the folder named by the FIREBIRD
// environment variable when the client first opens a database, or else from
// the installed one, whose server mode ("Super") gives a database file to
// one process only. The build puts a configuration with ServerMode =
// SuperClassic in a folder "firebird" beside the executables, so that
// several processes (two hosts, the command line, isql-fb) share the files.
// When that first database is an embedded one and FIREBIRD is not set, the
// variable names that folder (absolute; beside the executables, beside the
// running executable's file, or else beside the module holding this code,
// links followed; see Database.h) for the length of the call and
// is removed again afterwards: the client keeps the configuration it read,
// and the host's environment is left as it was. A FIREBIRD the host set, and
// a first database on a server, leave everything as it is.
class EngineConfiguration {
 public:
  explicit EngineConfiguration(const std::string& databaseName);
  ~EngineConfiguration();
  EngineConfiguration(const EngineConfiguration&) = delete;
  EngineConfiguration& operator=(const EngineConfiguration&) = delete;

 private:
  bool restore_ = false;
};

// Held around every call that hands the client a database name. Our names
// are UTF-8 and go with isc_dpb_utf8_filename; the POSIX client still
// converts them between UTF-8 and the encoding of the calling thread's
// locale (for the file system and for the name it parses), so in a process
// that never set its locale (the C locale, ASCII) or set a non-UTF-8 one, a
// folder "são" fails with "Cannot transliterate character between character
// sets". For the length of the call the calling thread's character
// classification is UTF-8 (platform/Utf8ThreadLocale.h); the process's
// locale, and every other thread's, is left as it is. Nothing on Windows,
// where the client takes the tag's UTF-8 as it is.
using FileNameEncoding = platform::Utf8ThreadLocale;

// The status's errors as a DbError: what() is the client's own text, every
// line of the status vector joined by "\n".
DbError toError(const Firebird::IStatus* status);

// A status for one or more client calls that throws DbError as soon as a
// call fails (as the client's ThrowStatusWrapper does with its own type).
class Status : public Firebird::BaseStatusWrapper<Status> {
 public:
  Status() : BaseStatusWrapper(master()->getStatus()) {}
  ~Status() { status->dispose(); }
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  static void checkException(Status* s) {
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS)) throw toError(s->status);
  }
};

// A status that records failures without throwing, for clean-up paths.
class QuietStatus : public Firebird::CheckStatusWrapper {
 public:
  QuietStatus() : CheckStatusWrapper(master()->getStatus()) {}
  ~QuietStatus() { status->dispose(); }
  QuietStatus(const QuietStatus&) = delete;
  QuietStatus& operator=(const QuietStatus&) = delete;
  bool failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

}  // namespace db::client

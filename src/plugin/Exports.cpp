// The five exports of the plug-in library (plugin/PluginInterface.h). They
// are the only symbols the library makes visible (cmake/plugin.map). Nothing
// may unwind through them into the host.
#include <string>

#include "platform/Cp1252.h"
#include "platform/WideString.h"
#include "plugin/CallProc.h"
#include "plugin/PluginInterface.h"

namespace {

std::string utf8(PvAnsiString cp1252) { return cp1252 ? platform::cp1252ToUtf8(cp1252) : std::string(); }

void assign(PvWideString* slot, const std::u16string& texto) {
  if (!slot) return;
  static_assert(sizeof(char16_t) == sizeof(PvWideChar));
  PvWideString fresh = platform::newWideString(texto);
  if (!fresh) return;
  platform::freeWideString(*slot);
  *slot = fresh;
}

}  // namespace

extern "C" {

int32_t PV_PLUGIN_CALL CategoryIcon(void) { return 1; }

int32_t PV_PLUGIN_CALL SelectIcon(void) { return 1; }

void PV_PLUGIN_CALL Category(PvWideString* slot) { assign(slot, u"Cálculos"); }

void PV_PLUGIN_CALL Description(PvWideString* slot) { assign(slot, u"Prelvanto"); }

void PV_PLUGIN_CALL CallProc(PvAnsiString caption, void* owner, int32_t idLibrary, int32_t, PvAnsiString databasePath,
              PvAnsiString user, PvAnsiString password, PvAnsiString) {
  try {
    plugin::ArgumentsCallProc a;
    a.legend = utf8(caption);
    a.ownerWindow = owner;
    a.idLibrary = idLibrary;
    a.dbName = utf8(databasePath);
    a.usuario = utf8(user);
    a.passwordText = utf8(password);
    plugin::CallProc(a);
  } catch (...) {
    // The information box itself failed; the host goes on.
  }
}

}  // extern "C"

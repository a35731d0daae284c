/*
 * The interface between the host and a plug-in library: the string types at
 * the boundary, the five exports every plug-in has, and the host's call-back.
 * Plain C, so that any host can include it.
 *
 * 8-bit strings (PvAnsiString) are NUL-terminated Windows-1252 bytes; a null
 * pointer is the empty string. The callee copies what it keeps.
 *
 * Wide strings (PvWideString) work like a COM BSTR: a pointer to UTF-16 code
 * units, NUL-terminated, with the length in bytes (without the terminating
 * NUL) stored as a 32-bit unsigned integer in the four bytes before the first
 * unit. A null pointer is the empty string. They are allocated and freed only
 * with pvWideStringAlloc and pvWideStringFree below (defined inline over
 * malloc and free), so that host and plug-in agree on who frees what. On
 * Windows they are real COM BSTRs, allocated with SysAllocString and freed
 * with SysFreeString by either side, and the helpers below are not defined.
 *
 * The exports, as the host finds them with dlsym or GetProcAddress
 * (declaration order; on Windows also by the ordinals 1 to 5 in this order,
 * and under the stdcall convention, PV_PLUGIN_CALL):
 *   CategoryIcon()                      -> 1
 *   SelectIcon()                        -> 1
 *   Category(PvWideString* slot)        assigns "Cálculos" to *slot
 *   Description(PvWideString* slot)     assigns "Prelvanto" to *slot
 *   CallProc(caption, owner, idLibrary, unused, databasePath, user,
 *            password, unused)          opens the plug-in's window
 * Category and Description free what the slot held before assigning; the
 * host frees the new value with pvWideStringFree.
 *
 * The host exports SetLibOpen(int32_t idLibrary) from its executable; the
 * plug-in calls it once per CallProc with the id it was given, if the host
 * has it.
 */
#ifndef PRELVANTO_PLUGIN_INTERFACE_H
#define PRELVANTO_PLUGIN_INTERFACE_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef _WIN32
#define PV_PLUGIN_CALL __stdcall
#define PV_PLUGIN_EXPORT
#else
#define PV_PLUGIN_CALL
#define PV_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

typedef const char* PvAnsiString;
typedef uint16_t PvWideChar;
typedef PvWideChar* PvWideString;

#ifndef _WIN32
/* A new wide string holding `count` code units copied from `units` (which
 * may be null when count is 0). Returns null when memory runs out. */
static inline PvWideString pvWideStringAlloc(const PvWideChar* units, uint32_t count) {
  const size_t bytes = (size_t)count * sizeof(PvWideChar);
  unsigned char* block = (unsigned char*)malloc(sizeof(uint32_t) + bytes + sizeof(PvWideChar));
  if (!block) return 0;
  const uint32_t byteLength = (uint32_t)bytes;
  memcpy(block, &byteLength, sizeof byteLength);
  PvWideString s = (PvWideString)(block + sizeof(uint32_t));
  if (count) memcpy(s, units, bytes);
  s[count] = 0;
  return s;
}

/* Frees a wide string made by pvWideStringAlloc; null is allowed. */
static inline void pvWideStringFree(PvWideString s) {
  if (s) free((unsigned char*)s - sizeof(uint32_t));
}

/* The number of code units of a wide string (0 for null). */
static inline uint32_t pvWideStringLength(const PvWideChar* s) {
  if (!s) return 0;
  uint32_t byteLength;
  memcpy(&byteLength, (const unsigned char*)s - sizeof(uint32_t), sizeof byteLength);
  return byteLength / (uint32_t)sizeof(PvWideChar);
}

/* Replaces what *slot holds by `value` (freeing the old string). */
static inline void pvWideStringAssign(PvWideString* slot, PvWideString value) {
  PvWideString old = *slot;
  *slot = value;
  pvWideStringFree(old);
}

#endif

/* The signatures of the exports and of the host's call-back, for dlsym. */
typedef int32_t(PV_PLUGIN_CALL* PvCategoryIconProc)(void);
typedef int32_t(PV_PLUGIN_CALL* PvSelectIconProc)(void);
typedef void(PV_PLUGIN_CALL* PvCategoryProc)(PvWideString* slot);
typedef void(PV_PLUGIN_CALL* PvDescriptionProc)(PvWideString* slot);
typedef void(PV_PLUGIN_CALL* PvCallProcProc)(PvAnsiString caption, void* owner, int32_t idLibrary,
                               int32_t unused4, PvAnsiString databasePath, PvAnsiString user,
                               PvAnsiString password, PvAnsiString unused8);
typedef void(PV_PLUGIN_CALL* PvSetLibOpenProc)(int32_t idLibrary);

/* The five exports of a plug-in library. */
PV_PLUGIN_EXPORT int32_t PV_PLUGIN_CALL CategoryIcon(void);
PV_PLUGIN_EXPORT int32_t PV_PLUGIN_CALL SelectIcon(void);
PV_PLUGIN_EXPORT void PV_PLUGIN_CALL Category(PvWideString* slot);
PV_PLUGIN_EXPORT void PV_PLUGIN_CALL Description(PvWideString* slot);
PV_PLUGIN_EXPORT void PV_PLUGIN_CALL CallProc(PvAnsiString caption, void* owner, int32_t idLibrary,
                               int32_t unused4, PvAnsiString databasePath, PvAnsiString user,
                               PvAnsiString password, PvAnsiString unused8);

#ifdef __cplusplus
}
#endif

#endif

/*
 * Swaps the thread's locale and restores the former one in the destructor, so nested objects must
 * end in reverse order, on the thread that made them.
 */
#include "platform/Utf8ThreadLocale.h"

#include <locale.h>

#include <clocale>

namespace platform {

namespace {

locale_t utf8Locale() {
  // Built once and shared by all threads; null when neither name is known.
  static const locale_t instance = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
  }();
  return instance;
}

}  // namespace

Utf8ThreadLocale::Utf8ThreadLocale() {
  if (const locale_t l = utf8Locale()) previous_ = uselocale(l);
}

Utf8ThreadLocale::~Utf8ThreadLocale() {
  if (previous_) uselocale(static_cast<locale_t>(previous_));
}

}  // namespace platform

#include "platform/Utf8ThreadLocale.h"

namespace platform {

Utf8ThreadLocale::Utf8ThreadLocale() = default;
Utf8ThreadLocale::~Utf8ThreadLocale() = default;

}  // namespace platform

#pragma once
// What a pasted text (or an input method's commit) types into the model:
// its characters without line breaks and other control characters, which
// would be keys of their own.
#include <string>
#include <string_view>

namespace ui {

// `text` (UTF-8) without the control characters U+0000-U+001F and
// U+007F-U+009F; every other character, and any malformed byte, is kept.
std::string typedText(std::string_view text);

}  // namespace ui

/*
 * Builds each refusal message by putting the offending text in single quotes ahead of a fixed
 * Portuguese phrase.
 */
#include "platform/ConversionMessages.h"

namespace platform {

namespace {

// The text is neither shortened nor escaped; an empty one gives two quotes and then the phrase.
std::string quoted(std::string_view text, const char* what) { return "'" + std::string(text) + "' " + what; }

}  // namespace

std::string notAnInteger(std::string_view text) { return quoted(text, "não é um número inteiro válido"); }
std::string notANumber(std::string_view text) { return quoted(text, "não é um número válido"); }
std::string notABoolean(std::string_view text) { return quoted(text, "não é um valor lógico válido (True ou False)"); }
std::string notADate(std::string_view text) { return quoted(text, "não é uma data válida"); }
std::string notADateAndTime(std::string_view text) { return quoted(text, "não é uma data e hora válida"); }

}  // namespace platform

#pragma once
// What a text that does not read as the value asked for is told with, in
// the clerk's language: "'abc' não é um número inteiro válido". Every
// conversion a person's text or a stored value goes through (the list's
// cells, the window's labels, the database's values, dates) says it the
// same way.
#include <string>
#include <string_view>

namespace platform {

std::string notAnInteger(std::string_view text);
// A number with decimals ("floating point").
std::string notANumber(std::string_view text);
std::string notABoolean(std::string_view text);
std::string notADate(std::string_view text);
std::string notADateAndTime(std::string_view text);

}  // namespace platform

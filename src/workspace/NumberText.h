#pragma once
// Number texts of the main window's labels: the pt-BR picture formats the
// window writes ("#,##0.00": 1234.5 -> "1.234,50") and the reading back of
// such texts (TFormPrincipal::TextoParaValor).
#include <string>

namespace workspace {

// Formats `value` with a picture of the kind "#,###,##0.00": '0' digits are
// always shown, '#' digits only when significant, a ',' anywhere before the
// decimal point asks for thousands dots, and the digits after '.' give the
// decimals (a comma is written). Rounds half away from zero on the value's
// shortest decimal form, as the field writes do (platform/DecimalText.h;
// 2.675 with "0.00" gives "2,68"). A picture without any '0' writes "" for a
// value that rounds to 0 ("#,###,###,###" with 0 gives "").
std::string FormatNumber(double value, const std::string& picture);

}  // namespace workspace

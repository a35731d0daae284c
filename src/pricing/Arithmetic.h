#pragma once
// The two operations of the sheet that are not plain double arithmetic.
#include <stdexcept>

namespace pricing {

// What a division by zero raises inside a calculation run. The run catches
// it and stops at that step (the fields written before keep their values).
class DivisionByZero : public std::domain_error {
 public:
  DivisionByZero() : std::domain_error("Floating point division by zero") {}
};

// numerator / denominator; throws DivisionByZero when the denominator is 0
// (also 0 / 0), where plain doubles would go on with an infinity or NaN and
// write it into the fields.
inline double divide(double numerator, double denominator) {
  if (denominator == 0) throw DivisionByZero();
  return numerator / denominator;
}

// "rate % of base": base x rate / 100, in that order.
inline double percentOf(double rate, double base) { return base * rate / 100; }

}  // namespace pricing

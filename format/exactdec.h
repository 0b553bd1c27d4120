// Decimal texts of extended values taken from their exact binary value.
#pragma once

#include <string>

namespace kjfmt {

// |x| with places fraction digits (and a "." when places > 0), the last digit
// taken to the nearest, halves away from zero; x must be finite.
std::string ExactFixed(long double x, int places);

// Adds one unit in the last digit of a text of digits and at most one ".".
void IncrementDigits(std::string& text);

} // namespace kjfmt

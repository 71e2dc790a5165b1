// Oracle's text forms of numbers and dates: canonical number text, TO_CHAR and TO_DATE format
// models. Errors are korva::db::Error with the ORA code Oracle gives for the same input.
#pragma once

#include <optional>
#include <string>

namespace korva::db::oranum {

// Oracle's implicit number conversion: blanks around, sign, digits, one '.', exponent.
std::optional<double> parse(const std::string &text);
// Canonical text of a number as Oracle writes it without a format: 5, 2.5, .5, -.25, 1E+21.
std::string format(double v);
// TO_CHAR(number, format); decimal and group characters are the session's NLS ones.
std::string toChar(double v, const std::string &format, char decimalChar = '.', char groupChar = ',');

// Date format models (TO_CHAR(date, fmt) and TO_DATE(text, fmt)); dates are day numbers.
std::string dateToChar(double dayNumber, const std::string &format);
double dateFromText(const std::string &text, const std::string &format, double now);

}  // namespace korva::db::oranum

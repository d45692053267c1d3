// How the dialogs read and show numbers: always in the C locale, whatever locale the desktop
// gives the program, and with the messages the dialogs show when a field does not pass.
#pragma once

#include <climits>
#include <string>
#include <string_view>

// The largest length in millimetres whose units (x 40) still fit a 32-bit coordinate.
constexpr double kMaxCoordMm = INT_MAX / 40;

// The whole text as a decimal integer: spaces around it and a sign are allowed, nothing
// else. False for anything else, also for a number beyond 64 bits.
bool ParseIntText(std::string_view text, long long& n);
// The whole text as a finite decimal number ("1.5", "-2e3", ".5"); spaces around it are
// allowed. Infinities, NaN and numbers beyond the double range are not numbers here.
bool ParseRealText(std::string_view text, double& d);
// The text's leading number as the C library's atof reads it: spaces, a sign, digits; what
// follows is ignored and a text without a leading number gives 0. A number too large for a
// double gives an infinity of its sign.
double AtofText(std::string_view text);

// Up to 15 significant digits, as a dialog shows a double ("%.15g").
std::string FormatReal(double d);
// A fixed number of decimals ("%.2f").
std::string FormatFixed(double d, int nDecimals);
std::string FormatInt(long long n);

// The standard messages of a field that does not pass, in the language of the setting.
std::string MsgNotInteger();
std::string MsgNotPositiveInteger();
std::string MsgNotNumber();
std::string MsgIntegerRange(long long nMin, long long nMax);
std::string MsgNumberRange(double dMin, double dMax);
// A file the program could not write, with the path.
std::string MsgSaveFailed(const std::string& strPath);

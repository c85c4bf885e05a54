// Numeric and time-span format texts: standard ("D2", "N0", "F1", "X") and custom ("#,0", "0.##", "#,###", "00").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Each function writes the text of the value under `format` (empty: the default form) into `out`.
/// It returns false when the format is not one it knows (e.g. "D2" for a fraction); `out` then holds the
/// default form, so a bad table text still shows the number. Custom formats round halves away from zero;
/// fractions are taken to 15 significant digits (doubles) or 7 (floats) before rounding.
bool FormatInteger(int64_t value, std::string_view format, std::string& out);
bool FormatUnsigned(uint64_t value, std::string_view format, std::string& out);
bool FormatDouble(double value, std::string_view format, std::string& out);
bool FormatFloat(float value, std::string_view format, std::string& out);

/// Time spans in ticks of 100 ns. Standard "c" (default), "g", "G"; custom "hh\:mm\:ss", "d", "mm", "ss", "fff" ...
/// Custom forms show no sign, as the hours of a negative span are shown without it.
bool FormatTimeSpanTicks(int64_t ticks, std::string_view format, std::string& out);

/// Convenience forms that ignore the failure flag.
std::string FormatNumber(int64_t value, std::string_view format);
std::string FormatNumber(double value, std::string_view format);

} // namespace engine

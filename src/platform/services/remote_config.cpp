/*
 * Turns a setting's text into a bool, whole number or decimal on each call, giving false or zero
 * for text that does not fit.
 */
#include "platform/services/remote_config.h"

#include <cctype>
#include <charconv>

namespace vt {

bool ConfigValue::BoolValue() const {
  std::string t = text;
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t == "true" || t == "1" || t == "yes" || t == "on";
}

int64_t ConfigValue::LongValue() const {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed: "12" gives 12, while "12abc", "1.5" and empty text give 0.
  return ec == std::errc() && ptr == end ? value : 0;
}

double ConfigValue::DoubleValue() const {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end ? value : 0.0;
}

}  // namespace vt

// The analytics service: named events with named parameters (text, whole numbers, decimals).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vt {

struct AnalyticsParameter {
  using Value = std::variant<std::string, int64_t, double>;

  AnalyticsParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  AnalyticsParameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
  AnalyticsParameter(std::string name, int64_t value) : name(std::move(name)), value(value) {}
  AnalyticsParameter(std::string name, int value) : name(std::move(name)), value(int64_t{value}) {}
  AnalyticsParameter(std::string name, double value) : name(std::move(name)), value(value) {}

  std::string name;
  Value value;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Records one event; parameters keep their order. Any thread; returns without waiting for
  // anything but local bookkeeping.
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;
};

}  // namespace vt

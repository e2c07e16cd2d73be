// How an asynchronous service operation ended, as its completion callback reports it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vt {

// One failure inside a faulted operation.
struct ServiceError {
  std::string code;  // the service's own error-code name ("InvalidTopicName"); empty when the
                     // failure is not one of the service's own errors
  std::string text;  // full description for the log
};

struct ServiceTaskResult {
  enum class Status { Completed, Faulted, Cancelled };

  Status status = Status::Completed;
  std::vector<ServiceError> errors;  // empty unless Faulted

  bool completed() const { return status == Status::Completed; }

  static ServiceTaskResult Done() { return {}; }
  static ServiceTaskResult Cancelled() { return {Status::Cancelled, {}}; }
  static ServiceTaskResult Fault(std::string code, std::string text) {
    return {Status::Faulted, {ServiceError{std::move(code), std::move(text)}}};
  }
};

}  // namespace vt

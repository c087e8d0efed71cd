#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/base/Handle.h"

namespace engine {

// A value, or the reason there is none: for loading and parsing, where failure is an ordinary
// outcome the caller reports rather than an exception.
template <class T>
class Result {
  public:
    static Result Success(T value) { return Result{std::move(value), {}}; }
    static Result Failure(std::string error) { return Result{std::nullopt, std::move(error)}; }

    explicit operator bool() const { return value_.has_value(); }
    const T& Value() const& {
        if (!value_) Fatal("read the value of a failed result");
        return *value_;
    }
    T&& Value() && {
        if (!value_) Fatal("read the value of a failed result");
        return std::move(*value_);
    }
    const T* operator->() const { return &Value(); }
    // Empty when there is a value.
    const std::string& Error() const { return error_; }

  private:
    Result(std::optional<T> value, std::string error)
        : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

// Done, or the reason it could not be: for an operation that gives nothing back.
template <>
class Result<void> {
  public:
    static Result Success() { return Result{false, {}}; }
    // A failure stays one even with no words for it.
    static Result Failure(std::string error) { return Result{true, std::move(error)}; }

    explicit operator bool() const { return !failed_; }
    // Empty on success.
    const std::string& Error() const { return error_; }

  private:
    Result(bool failed, std::string error) : failed_(failed), error_(std::move(error)) {}
    bool failed_;
    std::string error_;
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

// Include this header rather than <nlohmann/json.hpp>. The build turns on JSON_DIAGNOSTICS so
// that conversion errors name the member; with it g++ 12 reports array bounds falsely in the
// library's code (it cannot tell that an object is never built from a string).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include <nlohmann/json.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include "engine/base/Result.h"
#include "engine/base/TextFile.h"

namespace engine {

// Parses JSON text. Malformed text gives an error naming the source, the line and the column.
Result<nlohmann::json> ParseJson(std::string_view text, const std::string& source);

// The error for JSON that parsed but does not fit the record, naming the source and the member
// as a path (/stages/2/speed).
std::string JsonFitError(const std::string& source, const nlohmann::json::exception& error);

// Fills a plain record by member name. Records declare their members with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT (members missing from the text keep their
// defaults) or give their own from_json.
template <class T>
Result<T> ReadJson(std::string_view text, const std::string& source) {
    Result<nlohmann::json> json = ParseJson(text, source);
    if (!json) return Result<T>::Failure(json.Error());
    try {
        return Result<T>::Success(json.Value().template get<T>());
    } catch (const nlohmann::json::exception& e) {
        return Result<T>::Failure(JsonFitError(source, e));
    }
}

template <class T>
Result<T> ReadJson(const TextFile& file) {
    return ReadJson<T>(file.text, file.name);
}

}  // namespace engine

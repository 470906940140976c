#pragma once

// The members of the JSON files the command reads back (checkpoints, parts' results), checked
// before they are converted: a missing member, a string that is not one, a float, a negative or
// too large number must not reach get<T>(). Each throws std::invalid_argument naming the member.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace tazu::cli::json {

using Json = nlohmann::ordered_json;

inline const Json& member(const Json& document, const char* name)
{
    const auto found = document.find(name);
    if (found == document.end())
        throw std::invalid_argument(std::string("no \"") + name + "\"");
    return *found;
}

inline std::string text_member(const Json& document, const char* name)
{
    const Json& value = member(document, name);
    if (!value.is_string())
        throw std::invalid_argument(std::string("\"") + name + "\" is not a string");
    return value.get<std::string>();
}

/// A whole number up to T's largest.
template <typename T> T whole(const Json& value, const char* name)
{
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > std::numeric_limits<T>::max())
        throw std::invalid_argument(std::string("\"") + name + "\" is not a whole number in range"
            + (value.is_number() ? " (" + value.dump() + ")" : ""));
    return T(value.get<std::uint64_t>());
}

template <typename T> T whole_member(const Json& document, const char* name)
{
    return whole<T>(member(document, name), name);
}

} // namespace tazu::cli::json

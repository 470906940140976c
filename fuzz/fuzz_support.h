#pragma once

// Helpers shared by the fuzz targets: reporting a broken invariant, and drawing values that sit
// where faults hide (at the ends of a range, around zero).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tazu::fuzz {

/// Reports a broken invariant and aborts, which libFuzzer records as a finding.
[[noreturn]] inline void fail(const std::string& message)
{
    std::fprintf(stderr, "tazu fuzz: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

/// Fails with message unless condition holds. Where the message is built from values, write
/// `if (!condition) fail(...)` instead, so that it is built only for a finding.
inline void check(bool condition, const char* message)
{
    if (!condition)
        fail(message);
}

/// A 32-bit signed value: mostly one of the ends of the range or a value around zero, else any.
inline std::int32_t interesting_int32(FuzzedDataProvider& input)
{
    constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    static constexpr std::int32_t values[]
        = { min, min + 1, min + 2, -2, -1, 0, 1, 2, 3, max - 2, max - 1, max };
    if (input.ConsumeBool())
        return input.PickValueInArray(values);
    return input.ConsumeIntegral<std::int32_t>();
}

/// A 32-bit unsigned value: mostly a small one or one near a power of two that matters, else any.
inline std::uint32_t interesting_uint32(FuzzedDataProvider& input)
{
    constexpr std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
    constexpr std::uint32_t int32_max = std::numeric_limits<std::int32_t>::max();
    static constexpr std::uint32_t values[] = { 0, 1, 2, 3, 7, 8, 63, 64, 65, 1u << 12, 1u << 24,
        int32_max - 1, int32_max, int32_max + 1u, int32_max + 2u, max - 1, max };
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
        return input.PickValueInArray(values);
    case 1:
        return input.ConsumeIntegral<std::uint32_t>();
    default:
        return input.ConsumeIntegralInRange<std::uint32_t>(0, 20);
    }
}

} // namespace tazu::fuzz

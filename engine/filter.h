#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scan_options.h"

namespace vantor {

// The entry's extension: from its last dot to its end, dot included; empty without a dot.
std::string_view extension_de(std::string_view name);

// Whether `mask` lets the entry `name` through, whatever the other options: only such an entry
// can ever be accepted. Reads nothing else, so any thread may ask.
bool matchesMask(std::string_view name, std::string_view mask);

// Which of `masks` let `name` through: bit i for mask i, the last bit for any mask from the
// eighth on. Reads nothing else, so any thread may ask.
std::uint8_t maskMarks(std::string_view name, const std::vector<std::string>& masks);
// The bit of maskMarks() for mask i.
constexpr std::uint8_t maskMark(std::size_t i) {
    return static_cast<std::uint8_t>(1u << (i < 7 ? i : 7));
}

// Whether the walk wants the entry `name` for `mask` (".MKV", or ".*" for every extension) with
// the options as they stand. Allocates nothing: it runs for every entry of every walk.
bool entree_acceptee(std::string_view name, bool isDirectory, std::string_view mask,
                     const ScanOptions& options);

}  // namespace vantor

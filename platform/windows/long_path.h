#pragma once

#include <cstdint>
#include <string>

namespace vantor::platform::win {

// `path` made full and in the extended-length form (\\?\), which takes any length.
std::wstring longForm(const std::wstring& path);
// `path` as it stands while it is short enough for the plain functions, else its long form.
std::wstring extended(const std::wstring& path);
// Errors that mean the directory or entry is simply not there any more.
bool gone(unsigned long error);

// A reparse point is reported as its target; false when the target is gone.
bool resolveTarget(const std::wstring& full, bool& isDir, std::uint64_t& size);

}  // namespace vantor::platform::win

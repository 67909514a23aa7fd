#pragma once

// UTF-8, the engine's text, to and from the UTF-16 of the Windows wide functions.
#include <string>
#include <string_view>

namespace vantor::platform::win {

std::wstring widen(std::string_view utf8);
// `len` characters of `w`, or up to its terminating zero when `len` is negative.
std::string narrow(const wchar_t* w, int len = -1);
// The same into `out`, reusing its storage: for the names of a directory search.
void narrowInto(const wchar_t* w, int len, std::string& out);

}  // namespace vantor::platform::win

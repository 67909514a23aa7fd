#pragma once

namespace vantor {

// How paths are spelt and which spreadsheet the hyperlink formula speaks: Windows paths with a
// drive letter and "\" for French Excel, POSIX paths with "/" for LibreOffice Calc.
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

}  // namespace vantor

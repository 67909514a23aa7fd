#pragma once

#include <string>

namespace vantor::platform {

// The system's own words for one of its error numbers (errno, or GetLastError on Windows), in
// UTF-8 and in the user's language where the system has it.
std::string systemErrorText(int error);

}  // namespace vantor::platform

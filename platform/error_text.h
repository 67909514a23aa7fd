#pragma once

#include <string>

namespace vantor::platform {

// The system's own words for one of its error numbers (errno, or GetLastError on Windows), in
// UTF-8 and in the user's language where the system has it.
std::string systemErrorText(int error);

// The system's error number for memory that could not be had, for work that fails for want of
// it and is told as the system's own failures are.
int outOfMemoryError();

}  // namespace vantor::platform

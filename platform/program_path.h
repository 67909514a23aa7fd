#pragma once

#include <string>

namespace vantor::platform {

// The full path of the running program file, as the system reports it (UTF-8); empty when the
// system cannot tell.
std::string programFilePath();

}  // namespace vantor::platform

/*
 * Turns errno values into message text, and gives callers ENOMEM without <cerrno>.
 */
#include "platform/error_text.h"

#include <cerrno>
#include <system_error>

namespace vantor::platform {

std::string systemErrorText(int error) {
    return std::system_category().message(error);
}

int outOfMemoryError() {
    return ENOMEM;
}

}  // namespace vantor::platform

#include "platform/error_text.h"

#include <system_error>

namespace vantor::platform {

std::string systemErrorText(int error) {
    return std::system_category().message(error);
}

}  // namespace vantor::platform

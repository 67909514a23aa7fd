#include "platform/program_path.h"
#include "platform/windows/utf16.h"

#include <windows.h>

#include <string>

namespace vantor::platform {

using win::narrow;

std::string programFilePath() {
    // Long paths may exceed MAX_PATH; a result that fills the buffer may have been cut.
    std::wstring buf(MAX_PATH, L'\0');
    while (buf.size() <= 32768) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0)
            return {};
        if (n < buf.size())
            return narrow(buf.data(), static_cast<int>(n));
        buf.resize(buf.size() * 2);
    }
    return {};
}

}  // namespace vantor::platform

/*
 * Turns a system error code into a line of text through FormatMessageW, and names the code for
 * exhausted memory.
 */
#include "platform/error_text.h"
#include "platform/windows/utf16.h"

#include <windows.h>

namespace vantor::platform {

std::string systemErrorText(int error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no message, the number stands in, as in "erreur 99999". text is then
    // still null, which LocalFree accepts.
    std::string out = n == 0 ? "erreur " + std::to_string(error) : win::narrow(text, int(n));
    LocalFree(text);
    // The system ends its messages with a period and a line break.
    while (!out.empty() &&
           (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out;
}

int outOfMemoryError() {
    return ERROR_NOT_ENOUGH_MEMORY;
}

}  // namespace vantor::platform

#include "platform/terminal.h"
#include "platform/windows/utf16.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/error_text.h"

namespace vantor::platform {

using win::widen;

namespace {

// No best fit: a character outside the code page becomes "?", which no file name holds, rather
// than a look-alike that could name another file.
std::string toCodePage(const std::wstring& w, UINT codePage) {
    if (w.empty())
        return {};
    const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const int len = static_cast<int>(w.size());
    const int n = WideCharToMultiByte(codePage, flags, w.data(), len, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, w.data(), len, out.data(), n, nullptr, nullptr);
    return out;
}

UINT gStdoutCodePage = 0;  // 0: the ANSI code page of the moment

HANDLE consoleOf(std::FILE* f) {
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) ? h : nullptr;
}

// A write to a console, a file or a pipe; false with the system's words in `reason` when it
// fails, `broken` telling a pipe with no reader.
bool write(std::FILE* f, std::string_view utf8, std::string& reason, bool& broken) {
    const std::wstring w = widen(utf8);
    if (const HANDLE console = consoleOf(f)) {
        std::fflush(f);
        // In pieces, as older consoles refuse long writes; a surrogate pair stays whole.
        for (std::size_t at = 0; at < w.size();) {
            std::size_t n = w.size() - at < 8192 ? w.size() - at : 8192;
            if (n > 1 && IS_HIGH_SURROGATE(w[at + n - 1]))
                --n;
            DWORD written = 0;
            if (!WriteConsoleW(console, w.data() + at, static_cast<DWORD>(n), &written, nullptr) ||
                written == 0) {
                reason = systemErrorText(static_cast<int>(GetLastError()));
                return false;
            }
            at += written;
        }
        return true;
    }
    const UINT codePage = f == stdout && gStdoutCodePage != 0 ? gStdoutCodePage : GetACP();
    const std::string bytes = toCodePage(w, codePage);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0)
        return true;
    broken = errno == EPIPE;
    reason = std::generic_category().message(errno != 0 ? errno : EIO);
    return false;
}

}  // namespace

// A console that cannot take the terminal's escapes (before Windows 10) gets no progress line.
bool stderrIsTerminal() {
    const HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode))
        return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool stdoutIsTerminal() {
    return consoleOf(stdout) != nullptr;
}

void setBinaryStdout() {
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::vector<std::string> arguments(int argc, char** argv) {
    int n = 0;
    LPWSTR* wargv = CommandLineToArgvW(GetCommandLineW(), &n);
    if (wargv == nullptr)
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::vector<std::string> out;
    for (int i = 1; i < n; ++i)
        out.push_back(toCodePage(wargv[i], CP_UTF8));
    LocalFree(wargv);
    return out;
}

WriteStatus writeOut(std::string_view utf8, std::string& reason) {
    bool broken = false;
    if (write(stdout, utf8, reason, broken))
        return WriteStatus::Written;
    return broken ? WriteStatus::BrokenPipe : WriteStatus::Failed;
}

void setUtf8Stdout() {
    gStdoutCodePage = CP_UTF8;
}

void writeErr(std::string_view utf8) {
    std::string reason;
    bool broken = false;
    write(stderr, utf8, reason, broken);
    std::fflush(stderr);
}

}  // namespace vantor::platform

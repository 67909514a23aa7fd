// A directory read by a read-ahead reader: FindFirstFileW / FindNextFileW on "<dir>\*.*".
#include <windows.h>

#include "platform/directory_stream.h"
#include "platform/windows/long_path.h"
#include "platform/windows/utf16.h"

namespace vantor::platform {

struct DirectoryHandle {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    std::wstring path;      // without a trailing backslash
    std::wstring longPath;  // the \\?\ form with a trailing backslash, for the sizes
    std::atomic<std::size_t>* count = nullptr;
    ~DirectoryHandle() {
        if (find != INVALID_HANDLE_VALUE)
            FindClose(find);
        if (count != nullptr)
            count->fetch_sub(1, std::memory_order_relaxed);
    }
};

namespace {

constexpr std::size_t kBatch = 512;

}  // namespace

// Subdirectories are opened by their full path: a handle gives no relative opening here.
bool DirectoryStream::open(const std::string& path, const std::shared_ptr<DirectoryHandle>&,
                           std::string_view name, std::atomic<std::size_t>& openHandles) {
    auto h = std::make_shared<DirectoryHandle>();
    h->path = win::widen(path);
    if (!h->path.empty() && h->path.back() == L'\\')
        h->path.pop_back();
    h->find = FindFirstFileW(win::extended(h->path + L"\\*.*").c_str(), &h->data);
    if (h->find == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // A subdirectory gone since its parent was read is no failure; the root was asked for.
        openError_ = win::gone(e) && !name.empty() ? 0 : int(e);
        return false;
    }
    h->count = &openHandles;
    openHandles.fetch_add(1, std::memory_order_relaxed);
    handle_ = std::move(h);
    pending_ = true;
    return true;
}

bool DirectoryStream::read(StreamBatch& out,
                           const std::function<std::uint8_t(std::string_view)>& marks) {
    DirectoryHandle& h = *handle_;
    std::string name;
    for (std::size_t n = 0; n < kBatch; ++n) {
        if (pending_)
            pending_ = false;
        else if (!FindNextFileW(h.find, &h.data)) {
            const DWORD error = GetLastError();
            if (error != ERROR_NO_MORE_FILES && failure_ == 0)
                failure_ = int(error);
            return n > 0;
        }
        StreamEntry e;
        const DWORD attrs = h.data.dwFileAttributes;
        e.isDir = (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
        e.isLink = (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        if (e.isLink) {
            if (!win::resolveTarget(h.path + L"\\" + h.data.cFileName, e.isDir, e.size))
                continue;
            e.sizeState = StreamEntry::Size::Known;
        } else if (e.isDir) {
            e.sizeState = StreamEntry::Size::Known;
        }
        win::narrowInto(h.data.cFileName, -1, name);
        // Asked afresh rather than taken from the search's record, which still lists an entry
        // deleted since the directory was read; in the \\?\ form, from the folder with its
        // backslash, so that a drive's root does not stand for the drive's current folder.
        if (marks)
            e.marks = marks(name);
        if (e.sizeState == StreamEntry::Size::NotLookedUp && (!marks || e.marks != 0)) {
            if (h.longPath.empty()) {
                h.longPath = win::longForm(h.path + L"\\");
                if (h.longPath.back() != L'\\')
                    h.longPath += L'\\';
            }
            WIN32_FILE_ATTRIBUTE_DATA a{};
            if (GetFileAttributesExW((h.longPath + h.data.cFileName).c_str(), GetFileExInfoStandard,
                                     &a)) {
                e.size = (static_cast<std::uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
                e.sizeState = StreamEntry::Size::Known;
            } else {
                e.sizeState = StreamEntry::Size::Gone;
                const DWORD error = GetLastError();
                e.error = win::gone(error) ? 0 : int(error);
            }
        }
        e.nameAt = static_cast<std::uint32_t>(out.names.size());
        e.nameLen = static_cast<std::uint32_t>(name.size());
        out.names += name;
        out.entries.push_back(e);
    }
    return true;
}

std::optional<std::uint64_t> sizeOfPath(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExW(win::longForm(win::widen(path)).c_str(), GetFileExInfoStandard, &a))
        return std::nullopt;
    if (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    return (static_cast<std::uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

}  // namespace vantor::platform

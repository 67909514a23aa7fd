// Directory search on Windows: FindFirstFileW / FindNextFileW on "<dir>\*.*", names in UTF-8.
#include "platform/dir_search.h"
#include "platform/error_text.h"
#include "platform/windows/long_path.h"
#include "platform/windows/utf16.h"

#include <windows.h>

#include <cwchar>
#include <string>
#include <vector>

namespace vantor::platform {

using win::extended;
using win::gone;
using win::longForm;
using win::resolveTarget;
using win::widen;

namespace {

struct Level {
    HANDLE find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW data{};
    bool pending = true;    // FindFirstFileW's entry not yet handed out
    std::wstring path;      // without a trailing backslash
    std::wstring longPath;  // `path` in the \\?\ form with a trailing backslash, made when needed
    std::string name;
    bool isDir = false;
    bool isLink = false;
    bool sizeKnown = false;
    std::uint64_t size = 0;
    DWORD failure = 0;  // why some of its entries could not be read, until told
    bool told = false;
};

}  // namespace

struct DirSearch::Impl {
    std::vector<Level> levels;
    DWORD openError = 0;

    ~Impl() {
        while (!levels.empty())
            pop();
    }

    void pop() {
        if (levels.back().find != INVALID_HANDLE_VALUE)
            FindClose(levels.back().find);
        levels.pop_back();
    }

    bool push(std::wstring path) {
        if (!path.empty() && path.back() == L'\\')
            path.pop_back();
        Level l;
        l.path = std::move(path);
        l.find = FindFirstFileW(extended(l.path + L"\\*.*").c_str(), &l.data);
        if (l.find == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            openError = gone(e) ? 0 : e;
            return false;
        }
        levels.push_back(std::move(l));
        return true;
    }
};

// Handles are not scarce here: the budget is not needed.
DirSearch::DirSearch(DescriptorBudget&) : impl_(std::make_unique<Impl>()) {}

DirSearch::~DirSearch() = default;

bool DirSearch::open(const std::string& dir) {
    return impl_->push(widen(dir));
}

bool DirSearch::openChild() {
    if (impl_->levels.empty())
        return false;
    const Level& parent = impl_->levels.back();
    return impl_->push(parent.path + L"\\" + parent.data.cFileName);
}

std::string DirSearch::openFailure() const {
    return impl_->openError == 0 ? std::string() : systemErrorText(int(impl_->openError));
}

std::string DirSearch::takeLevelFailure() {
    if (impl_->levels.empty())
        return {};
    Level& l = impl_->levels.back();
    if (l.failure == 0 || l.told)
        return {};
    l.told = true;
    return systemErrorText(int(l.failure));
}

void DirSearch::close() {
    if (!impl_->levels.empty())
        impl_->pop();
}

std::size_t DirSearch::depth() const {
    return impl_->levels.size();
}

bool DirSearch::next() {
    Level& l = impl_->levels.back();
    for (;;) {
        if (l.pending)
            l.pending = false;
        else if (!FindNextFileW(l.find, &l.data)) {
            const DWORD e = GetLastError();
            if (e != ERROR_NO_MORE_FILES && l.failure == 0)
                l.failure = e;
            return false;
        }
        const DWORD attrs = l.data.dwFileAttributes;
        l.isDir = (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
        l.isLink = (attrs & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        l.size = 0;
        // A link's target is looked up now; a file's size only when asked.
        l.sizeKnown = l.isDir || l.isLink;
        if (l.isLink && !resolveTarget(l.path + L"\\" + l.data.cFileName, l.isDir, l.size))
            continue;
        win::narrowInto(l.data.cFileName, -1, l.name);
        return true;
    }
}

std::string_view DirSearch::name() const {
    return impl_->levels.back().name;
}
bool DirSearch::isDirectory() const {
    return impl_->levels.back().isDir;
}
bool DirSearch::isLink() const {
    return impl_->levels.back().isLink;
}
// Asked afresh rather than taken from the search's record, which still lists an entry deleted
// since the directory was read.
std::optional<std::uint64_t> DirSearch::size() {
    Level& l = impl_->levels.back();
    if (!l.sizeKnown) {
        WIN32_FILE_ATTRIBUTE_DATA a{};
        // In the \\?\ form, which keeps a name's trailing dot or blank, and from the folder with
        // its backslash, so that a drive's root does not stand for the drive's current folder.
        if (l.longPath.empty())
            l.longPath = longForm(l.path + L"\\");
        if (l.longPath.back() != L'\\')
            l.longPath += L'\\';
        if (!GetFileAttributesExW((l.longPath + l.data.cFileName).c_str(), GetFileExInfoStandard,
                                  &a)) {
            const DWORD e = GetLastError();
            if (!gone(e) && l.failure == 0)
                l.failure = e;
            return std::nullopt;
        }
        l.size = (static_cast<std::uint64_t>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
        l.sizeKnown = true;
    }
    return l.size;
}

}  // namespace vantor::platform

#include "platform/locale.h"
#include "platform/windows/utf16.h"

#include <windows.h>

#include <string>

namespace vantor::platform {

using win::narrow;
using win::widen;

std::string decimalSeparator() {
    wchar_t buf[8] = {};
    int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8);
    if (n <= 1)
        return ".";
    return narrow(buf, n - 1);
}

// Word sort (the default of CompareStringEx) already passes over hyphens and apostrophes.
struct Collator::Impl {
    std::wstring locale;
    const wchar_t* name() const {
        return locale.empty() ? LOCALE_NAME_USER_DEFAULT : locale.c_str();
    }
};

Collator::Collator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
    impl_->locale = widen(localeName);
    for (auto& c : impl_->locale) {
        if (c == L'_')
            c = L'-';
    }
}

Collator::~Collator() = default;

int Collator::compare(std::string_view a, std::string_view b) const {
    std::wstring wa = widen(a), wb = widen(b);
    int r = CompareStringEx(impl_->name(), NORM_IGNORECASE, wa.c_str(), static_cast<int>(wa.size()),
                            wb.c_str(), static_cast<int>(wb.size()), nullptr, nullptr, 0);
    return r == 0 ? 0 : r - CSTR_EQUAL;
}

std::string Collator::sortKey(std::string_view text) const {
    std::wstring w = widen(text);
    int n = LCMapStringEx(impl_->name(), LCMAP_SORTKEY | NORM_IGNORECASE, w.c_str(),
                          static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr, 0);
    std::string key(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) {
        LCMapStringEx(impl_->name(), LCMAP_SORTKEY | NORM_IGNORECASE, w.c_str(),
                      static_cast<int>(w.size()), reinterpret_cast<LPWSTR>(key.data()), n, nullptr,
                      nullptr, 0);
    }
    return key;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    std::wstring wa = widen(a), wb = widen(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace vantor::platform

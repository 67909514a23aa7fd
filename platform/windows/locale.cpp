/*
 * Gives the system's language rules: the decimal separator, and the ordering and matching of
 * texts. Collator keeps a locale name and hands its comparisons to CompareStringEx after widening
 * the UTF-8 texts. Its ASCII and accent shortcuts answer false and leave the texts untouched, so
 * the ordering rests on compare() and sort(). equalIgnoringCase() stands apart and uses no locale.
 */
#include "platform/locale.h"
#include "platform/sort_by_index.h"
#include "platform/windows/utf16.h"

#include <windows.h>

#include <string>

namespace vantor::platform {

using win::narrow;
using win::widen;

std::string decimalSeparator() {
    wchar_t buf[8] = {};
    int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8);
    // The count includes the terminating zero: "," gives 2, so one character is kept. A failure
    // gives 0 and an empty separator 1, and both fall back to ".".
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
    // Windows writes locale names with a hyphen, so "fr_FR" becomes "fr-FR". An empty name stays
    // empty, and name() then picks the user's own locale.
    for (auto& c : impl_->locale) {
        if (c == L'_')
            c = L'-';
    }
}

Collator::~Collator() = default;

std::future<void> Collator::loadAhead(const std::string&) {
    return {};  // the system's collation is always there
}

// The system's collation costs nothing to load: no shortcut beside it.
bool Collator::ordersAsciiAlone(const std::string&) {
    return false;
}

bool Collator::sortAscii(std::vector<std::string>&, const std::string&) {
    return false;
}

bool Collator::ordersAccentsAlone(const std::string&) {
    return false;
}

bool Collator::accentsKnown(std::string_view) {
    return false;
}

bool Collator::sortAccented(std::vector<std::string>&, const std::string&) {
    return false;
}

int Collator::compare(std::string_view a, std::string_view b) const {
    std::wstring wa = widen(a), wb = widen(b);
    int r = CompareStringEx(impl_->name(), NORM_IGNORECASE, wa.c_str(), static_cast<int>(wa.size()),
                            wb.c_str(), static_cast<int>(wb.size()), nullptr, nullptr, 0);
    // CompareStringEx answers 1, 2 or 3, which becomes -1, 0 or 1. Its failure value 0 would come
    // out as -2, "less", so it is reported as equal.
    return r == 0 ? 0 : r - CSTR_EQUAL;
}

void Collator::sort(std::vector<std::string>& texts) const {
    // Each text is widened once, not at every comparison.
    std::vector<std::wstring> wide;
    wide.reserve(texts.size());
    for (const auto& t : texts)
        wide.push_back(widen(t));
    // wide[i] belongs to texts[i] as it stood on entry, so wide must keep its order while the
    // indices are compared.
    sortByIndex(texts, [&](std::size_t i, std::size_t j) {
        return CompareStringEx(impl_->name(), NORM_IGNORECASE, wide[i].c_str(),
                               static_cast<int>(wide[i].size()), wide[j].c_str(),
                               static_cast<int>(wide[j].size()), nullptr, nullptr,
                               0) == CSTR_LESS_THAN;
    });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    std::wstring wa = widen(a), wb = widen(b);
    return CompareStringOrdinal(wa.c_str(), static_cast<int>(wa.size()), wb.c_str(),
                                static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

std::string collationFallback() {
    return {};  // the system's own collation is always there
}

}  // namespace vantor::platform

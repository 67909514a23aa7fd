#include "platform/locale.h"

#include <langinfo.h>
#include <locale.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <stdexcept>

namespace vantor::platform {

std::string decimalSeparator() {
    // Ask for the user's numeric locale without touching the process-wide one.
    locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (loc == static_cast<locale_t>(0))
        return ".";
    std::string sep = nl_langinfo_l(RADIXCHAR, loc);
    freelocale(loc);
    return sep.empty() ? "." : sep;
}

namespace {

// The two characters that word sort passes over on the first comparison.
bool passedOver(char c) {
    return c == '-' || c == '\'';
}

std::string withoutPassedOver(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!passedOver(c))
            out.push_back(c);
    }
    return out;
}

icu::Locale userLocale(const std::string& name) {
    if (!name.empty())
        return icu::Locale::createCanonical(name.c_str());
    // ICU's default follows LANG and friends, which is what the user set.
    return icu::Locale::getDefault();
}

}  // namespace

struct Collator::Impl {
    std::unique_ptr<icu::Collator> collator;

    std::string key(std::string_view text) const {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(
            icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
        std::string k(u.length() * 4 + 16, '\0');
        int32_t n = collator->getSortKey(u, reinterpret_cast<uint8_t*>(k.data()),
                                         static_cast<int32_t>(k.size()));
        if (n > static_cast<int32_t>(k.size())) {
            k.resize(n);
            n = collator->getSortKey(u, reinterpret_cast<uint8_t*>(k.data()), n);
        }
        // Drop the terminating zero: keys are joined below.
        k.resize(n > 0 ? n - 1 : 0);
        return k;
    }
};

Collator::Collator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(userLocale(localeName), status));
    if (U_FAILURE(status) || !impl_->collator) {
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !impl_->collator)
        throw std::runtime_error("ICU collator unavailable");
    // Secondary strength: accents count, letter case does not.
    impl_->collator->setStrength(icu::Collator::SECONDARY);
    impl_->collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
}

Collator::~Collator() = default;

std::string Collator::sortKey(std::string_view text) const {
    // Key bytes are never zero, so the zero between the two parts makes a text that is equal
    // without hyphens and apostrophes fall back on the full comparison.
    std::string k = impl_->key(withoutPassedOver(text));
    k.push_back('\0');
    k += impl_->key(text);
    return k;
}

int Collator::compare(std::string_view a, std::string_view b) const {
    return sortKey(a).compare(sortKey(b));
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    icu::UnicodeString ua =
        icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    icu::UnicodeString ub =
        icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace vantor::platform

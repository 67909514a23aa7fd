#include "platform/locale.h"
#include "platform/sort_by_index.h"

#include <langinfo.h>
#include <locale.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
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

std::string collationLocaleOf(const char* lcAll, const char* lcCollate, const char* lang) {
    for (const char* value : {lcAll, lcCollate, lang}) {
        if (value == nullptr || *value == '\0')
            continue;
        const std::string v = value;
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0)
            break;
        // ICU reads "fr_FR", not the codeset or the modifier of "fr_FR.UTF-8@euro".
        return v.substr(0, v.find_first_of(".@"));
    }
    // A locale that names no language: the program's own, French.
    return "fr_FR";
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
    const std::string chosen =
        name.empty() ? collationLocaleOf(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                                         std::getenv("LANG"))
                     : name;
    return icu::Locale::createCanonical(chosen.c_str());
}

}  // namespace

struct Collator::Impl {
    std::unique_ptr<icu::Collator> collator;

    UCollationResult compare(std::string_view a, std::string_view b) const {
        UErrorCode status = U_ZERO_ERROR;
        return collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                     status);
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

int Collator::compare(std::string_view a, std::string_view b) const {
    // A comparison stops at the first difference, which for scan-list lines is in their prefix:
    // far cheaper than keys of whole lines.
    UCollationResult r = impl_->compare(withoutPassedOver(a), withoutPassedOver(b));
    if (r == UCOL_EQUAL)
        r = impl_->compare(a, b);
    return r;
}

void Collator::sort(std::vector<std::string>& texts) const {
    // Each text without its hyphens and apostrophes is made once, not at every comparison.
    std::vector<std::string> bare;
    bare.reserve(texts.size());
    for (const auto& t : texts)
        bare.push_back(withoutPassedOver(t));
    sortByIndex(texts, [&](std::size_t i, std::size_t j) {
        UCollationResult r = impl_->compare(bare[i], bare[j]);
        if (r == UCOL_EQUAL)
            r = impl_->compare(texts[i], texts[j]);
        return r == UCOL_LESS;
    });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    icu::UnicodeString ua =
        icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
    icu::UnicodeString ub =
        icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
    return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

}  // namespace vantor::platform

#pragma once

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::platform {

// The decimal separator of the user's locale settings, as UTF-8 ("," for French).
std::string decimalSeparator();

// The locale whose collation sorts, from the values of LC_ALL, LC_COLLATE and LANG (null when
// unset): the first that is set and not empty, without its codeset; French ("fr_FR") when none
// is, or when that first one names no language (C, C.UTF-8, POSIX).
#ifndef _WIN32
std::string collationLocaleOf(const char* lcAll, const char* lcCollate, const char* lang);
#endif

// The user's word sort: letter case ignored; the hyphen and the apostrophe passed over, deciding
// only between texts that are otherwise equal; punctuation, symbols and blanks before digits,
// digits before letters.
class Collator {
  public:
    // An empty locale name takes the user's own (on POSIX systems, see collationLocaleOf).
    explicit Collator(const std::string& localeName = {});
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // Loads what a collator of `localeName` needs on a thread of its own, so that one made once
    // the future is ready starts at once; nothing to wait for (no valid future) where loading
    // costs nothing. A failure is left for the constructor to tell.
    static std::future<void> loadAhead(const std::string& localeName = {});

    // Negative, zero or positive, as a is before, equal to or after b.
    int compare(std::string_view a, std::string_view b) const;
    // Sorts `texts` ascending in this order, keeping equal texts in their order.
    void sort(std::vector<std::string>& texts) const;

    // Whether the order of `localeName` among ASCII texts is known without the collation
    // library: French and English order ASCII as the root collation does.
    static bool ordersAsciiAlone(const std::string& localeName = {});
    // Sorts `texts` as a collator of `localeName` would, without loading the library, where every
    // text is ASCII and ordersAsciiAlone holds; false, `texts` untouched, otherwise.
    static bool sortAscii(std::vector<std::string>& texts, const std::string& localeName = {});
    // The same for texts of ASCII and the accented Latin letters of Western European languages
    // (é, à, ç, œ, ...): French and English order them as the root collation does, forwards
    // (Canadian French reads accents backwards and is left to the library).
    static bool ordersAccentsAlone(const std::string& localeName = {});
    // Whether every character of `text` is one that sortAccented orders without the library.
    static bool accentsKnown(std::string_view text);
    // Sorts as sortAscii does where every text is accentsKnown and ordersAccentsAlone holds.
    static bool sortAccented(std::vector<std::string>& texts, const std::string& localeName = {});

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whole texts equal without regard to letter case, accented letters included.
bool equalIgnoringCase(std::string_view a, std::string_view b);

#ifndef _WIN32
// The word sort of the ASCII rules, as Collator::compare, where the collation library is
// missing: blanks, punctuation and symbols before digits, digits before letters, the case of A
// to Z ignored, hyphens and apostrophes passed over; every byte beyond ASCII after the letters.
int compareAsciiWordSort(std::string_view a, std::string_view b);
#endif

// Where the system's collation library is not installed, the sort and the comparison above fall
// back on the ASCII rules: blanks, punctuation and symbols before digits, digits before letters,
// letter case ignored for A to Z only, other characters after the letters. Once that happened,
// the message that says so, in French; empty otherwise (and always on Windows).
std::string collationFallback();

}  // namespace vantor::platform

#include "platform/locale.h"
#include "platform/posix/ascii.h"
#include "platform/sort_by_index.h"
#include "platform/utf8.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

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

// Word sort passes over hyphens and apostrophes on the first comparison. The text is copied by
// runs between them, found with memchr: a scan-list line of a deep folder is kilobytes long and
// holds few of them, and the sort makes one of these per line.
std::string withoutPassedOver(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    std::size_t hyphen = text.find('-'), apostrophe = text.find('\'');
    while (hyphen != apostrophe) {  // equal only when neither is left
        const std::size_t at = std::min(hyphen, apostrophe);
        out.append(text, from, at - from);
        from = at + 1;
        if (at == hyphen)
            hyphen = text.find('-', from);
        else
            apostrophe = text.find('\'', from);
    }
    out.append(text, from, text.size() - from);
    return out;
}

// ICU is opened on first use rather than linked: loading and relocating its libraries cost a
// run of the lister on a small folder more than its whole walk, and most runs never sort.
#define VANTOR_TEXT(x) #x
#define VANTOR_NAME(x) VANTOR_TEXT(x)
// The name ICU's headers give a function: versioned, as "ucol_open_72", unless renaming is off.
#define VANTOR_ICU(f) f = reinterpret_cast<decltype(&::f)>(find(VANTOR_NAME(f)))

// Whether a failed dlopen was for want of a descriptor. It tells why only in its message, with
// the system's words for the error (errno after it is whatever its last call left); the
// process may also be out of descriptors again by the time the message is read.
bool outOfDescriptors(const std::string& why) {
    for (const int error : {EMFILE, ENFILE}) {
        if (why.find(std::strerror(error)) != std::string::npos)
            return true;
    }
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

// How long a load waits for a descriptor: the readers of a walk just over close theirs as they
// notice its end, which takes milliseconds, but a reader stuck on a share may take longer.
constexpr auto kDescriptorWait = std::chrono::seconds(60);

class IcuLibrary {
  public:
    explicit IcuLibrary(const char* name) : name_(name) {
        const auto deadline = std::chrono::steady_clock::now() + kDescriptorWait;
        auto pause = std::chrono::milliseconds(1);
        for (int failedWithRoom = 0;;) {
            handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
            if (handle_ != nullptr)
                break;
            const char* why = dlerror();
            missing_ = why != nullptr ? why : name;
            // Otherwise the library itself is missing or damaged; tried again in case a reader
            // had taken the spare descriptor for a moment.
            if (!outOfDescriptors(missing_)) {
                if (++failedWithRoom == 3) {
                    absent_ = true;
                    break;
                }
                continue;
            }
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(10));
        }
        if (handle_ != nullptr)
            missing_.clear();
    }
    void* find(const char* symbol) {
        if (handle_ == nullptr)
            return nullptr;
        void* f = dlsym(handle_, symbol);
        if (f == nullptr && missing_.empty()) {
            missing_ = std::string(symbol) + " manque dans " + name_;
            absent_ = true;
        }
        return f;
    }
    // Why the library or one of its functions cannot be used; empty when all is well.
    const std::string& missing() const { return missing_; }
    // Not for want of a descriptor: it will not load however long one waits.
    bool absent() const { return absent_; }

  private:
    const char* name_;
    void* handle_ = nullptr;
    std::string missing_;
    bool absent_ = false;
};

#define VANTOR_SONAME(lib) "lib" lib ".so." VANTOR_NAME(U_ICU_VERSION_MAJOR_NUM)

struct IcuCommon {
    decltype(&::uloc_canonicalize) uloc_canonicalize;
    decltype(&::u_strFromUTF8WithSub) u_strFromUTF8WithSub;
    decltype(&::u_strCaseCompare) u_strCaseCompare;
    std::string missing;
    bool absent = false;
    IcuCommon() {
        IcuLibrary lib(VANTOR_SONAME("icuuc"));
        const auto find = [&](const char* s) { return lib.find(s); };
        VANTOR_ICU(uloc_canonicalize);
        VANTOR_ICU(u_strFromUTF8WithSub);
        VANTOR_ICU(u_strCaseCompare);
        missing = lib.missing();
        absent = lib.absent();
    }
};

struct IcuCollation {
    decltype(&::ucol_open) ucol_open;
    decltype(&::ucol_close) ucol_close;
    decltype(&::ucol_setStrength) ucol_setStrength;
    decltype(&::ucol_setAttribute) ucol_setAttribute;
    decltype(&::ucol_strcollUTF8) ucol_strcollUTF8;
    std::string missing;
    bool absent = false;
    IcuCollation() {
        IcuLibrary lib(VANTOR_SONAME("icui18n"));
        const auto find = [&](const char* s) { return lib.find(s); };
        VANTOR_ICU(ucol_open);
        VANTOR_ICU(ucol_close);
        VANTOR_ICU(ucol_setStrength);
        VANTOR_ICU(ucol_setAttribute);
        VANTOR_ICU(ucol_strcollUTF8);
        missing = lib.missing();
        absent = lib.absent();
    }
};

std::mutex gFallbackMutex;
std::string gFallbackReason;  // why the ASCII order stood in for ICU's, once it did

// Loaded once it works: a failure, such as no descriptor to spare for opening the library
// while a walk holds them, is tried again at the next use. Null when ICU is not installed: the
// caller then takes the ASCII order.
template <typename Library>
const Library* loaded() {
    static std::mutex mutex;
    static std::unique_ptr<const Library> library;
    std::lock_guard<std::mutex> lock(mutex);
    if (library == nullptr) {
        auto attempt = std::make_unique<const Library>();
        if (attempt->absent) {
            std::lock_guard<std::mutex> fallback(gFallbackMutex);
            if (gFallbackReason.empty())
                gFallbackReason = attempt->missing;
            return nullptr;
        }
        if (!attempt->missing.empty())
            throw std::runtime_error("la bibliothèque ICU n'a pas pu être chargée : " +
                                     attempt->missing);
        library = std::move(attempt);
    }
    return library.get();
}

// The order without ICU, byte by byte: blanks, punctuation and symbols, then digits, then
// letters with their case ignored, then every byte of a character beyond ASCII.
int asciiWeight(unsigned char c) {
    if (c >= '0' && c <= '9')
        return 0x100 + c;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 0x200 + static_cast<unsigned char>(posix::asciiLower(static_cast<char>(c)));
    if (c >= 0x80)
        return 0x300 + c;
    return c;
}

int asciiCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = asciiWeight(static_cast<unsigned char>(a[i])) -
                      asciiWeight(static_cast<unsigned char>(b[i]));
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// ICU's root order of the ASCII characters at the collator's settings (secondary strength,
// every character counted), as ranks; 0 for the controls that it passes over. Letter case and
// everything else about ASCII lies beyond that strength. French and English tailor none of these
// characters, nor any sequence of them; other languages do ("ch" in Czech, "aa" in Danish).
// CollatorAscii.TheTableOrdersAsIcuDoes holds it to ICU.
constexpr std::uint8_t kAsciiRank[128] = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  2,  3,  4,  5,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //
    6,  12, 16, 28, 38, 29, 27, 15, 17, 18, 24, 32, 9,  8,  14, 25,  //
    39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 11, 10, 33, 34, 35, 13,  //
    23, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,  //
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 19, 26, 20, 31, 7,   //
    30, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,  //
    64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 21, 36, 22, 37, 0,   //
};

// The same ranks with the hyphen and the apostrophe passed over too, as the word sort's first
// comparison does: comparing by these is comparing the texts without them, with no copy made.
constexpr std::array<std::uint8_t, 128> kAsciiRankPassingOver = [] {
    std::array<std::uint8_t, 128> r{};
    for (std::size_t c = 0; c < r.size(); ++c)
        r[c] = kAsciiRank[c];
    r['-'] = 0;
    r['\''] = 0;
    return r;
}();

// Where two texts begin with the same bytes, they have the same weights there, whatever is
// passed over: the comparison may start after them. Eight bytes at a time, since scan lines
// share their folder's path.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// ICU's comparison of two ASCII texts, from the ranks given.
int rankCompare(std::string_view a, std::string_view b, const std::uint8_t* rank) {
    std::size_t i = commonPrefix(a, b), j = i;
    for (;;) {
        while (i < a.size() && rank[static_cast<unsigned char>(a[i])] == 0)
            ++i;
        while (j < b.size() && rank[static_cast<unsigned char>(b[j])] == 0)
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() ? (j == b.size() ? 0 : -1) : 1;
        const int d =
            rank[static_cast<unsigned char>(a[i++])] - rank[static_cast<unsigned char>(b[j++])];
        if (d != 0)
            return d < 0 ? -1 : 1;
    }
}

int asciiRankCompare(std::string_view a, std::string_view b) {
    return rankCompare(a, b, kAsciiRank);
}

int asciiRankComparePassingOver(std::string_view a, std::string_view b) {
    return rankCompare(a, b, kAsciiRankPassingOver.data());
}

// ICU's secondary weights at the root collation, in their order: a letter's own, then the
// accents that a precomposed letter adds after it, then the mark between the two letters of a
// ligature.
enum Secondary : std::uint8_t {
    kNoSecondary,
    kCommon,
    kAcute,
    kGrave,
    kCircumflex,
    kRing,
    kDiaeresis,
    kTilde,
    kCedilla,
    kLigature,
};

// The Latin-1 letters U+00C0 to U+00DF, and their small forms U+00E0 to U+00FF, as ICU's root
// collation orders them: the ASCII letter (two for a ligature) with the secondary weight that
// follows it. `base` 0: a character left to ICU (Ð, Ø, Þ, ß and the signs × and ÷ order in ways
// of their own). The two cases differ only at the last place: ß is left to ICU, ÿ is a letter.
struct AccentedLetter {
    char base;
    char second;
    Secondary mark;
};
constexpr AccentedLetter kLatin1[32] = {
    {'a', 0, kGrave},      {'a', 0, kAcute}, {'a', 0, kCircumflex}, {'a', 0, kTilde},
    {'a', 0, kDiaeresis},  {'a', 0, kRing},  {'a', 'e', kLigature}, {'c', 0, kCedilla},
    {'e', 0, kGrave},      {'e', 0, kAcute}, {'e', 0, kCircumflex}, {'e', 0, kDiaeresis},
    {'i', 0, kGrave},      {'i', 0, kAcute}, {'i', 0, kCircumflex}, {'i', 0, kDiaeresis},
    {0, 0, kNoSecondary},  {'n', 0, kTilde}, {'o', 0, kGrave},      {'o', 0, kAcute},
    {'o', 0, kCircumflex}, {'o', 0, kTilde}, {'o', 0, kDiaeresis},  {0, 0, kNoSecondary},
    {0, 0, kNoSecondary},  {'u', 0, kGrave}, {'u', 0, kAcute},      {'u', 0, kCircumflex},
    {'u', 0, kDiaeresis},  {'y', 0, kAcute}, {0, 0, kNoSecondary},  {0, 0, kNoSecondary},
};

// The letter a UTF-8 sequence at `s[i]` stands for, and its length; null for any character
// other than ASCII and the letters above (and for invalid sequences).
const AccentedLetter* accentedAt(std::string_view s, std::size_t i, std::size_t& length) {
    static constexpr AccentedLetter kOe{'o', 'e', kLigature};
    static constexpr AccentedLetter kYDiaeresis{'y', 0, kDiaeresis};
    length = 2;
    if (i + 1 >= s.size())
        return nullptr;
    const auto lead = static_cast<unsigned char>(s[i]);
    const auto next = static_cast<unsigned char>(s[i + 1]);
    if (lead == 0xC3 && next >= 0x80 && next <= 0xBF) {
        if (next == 0xBF)  // ÿ
            return &kYDiaeresis;
        const AccentedLetter& l = kLatin1[(next - 0x80) & 0x1F];
        return l.base != 0 ? &l : nullptr;
    }
    if (lead == 0xC5 && (next == 0x92 || next == 0x93))  // Œ, œ
        return &kOe;
    return nullptr;
}

// Walks a text's collation elements at one level: the primary ranks (the ASCII letters' of an
// accented letter), or the secondary weights (a letter's own, then its accent's).
class Elements {
  public:
    Elements(std::string_view s, std::size_t from, bool secondary, bool passOver)
        : s_(s), secondary_(secondary), passOver_(passOver), i_(from) {}

    // The next non-zero weight, 0 at the end.
    int next() {
        for (;;) {
            if (pending_ < count_)
                return queue_[pending_++];
            if (i_ >= s_.size())
                return 0;
            pending_ = count_ = 0;
            const auto c = static_cast<unsigned char>(s_[i_]);
            if (c < 0x80) {
                ++i_;
                if ((passOver_ ? kAsciiRankPassingOver[c] : kAsciiRank[c]) != 0)
                    queue_[count_++] = secondary_ ? int{kCommon} : int{kAsciiRank[c]};
                continue;
            }
            std::size_t length = 0;
            const AccentedLetter* l = accentedAt(s_, i_, length);
            i_ += length;
            if (l == nullptr)
                continue;  // not reached: the texts were checked first
            if (secondary_) {
                queue_[count_++] = kCommon;
                queue_[count_++] = l->mark;
                if (l->second != 0)
                    queue_[count_++] = kCommon;
            } else {
                queue_[count_++] = kAsciiRank[static_cast<unsigned char>(l->base)];
                if (l->second != 0)
                    queue_[count_++] = kAsciiRank[static_cast<unsigned char>(l->second)];
            }
        }
    }

  private:
    std::string_view s_;
    bool secondary_;
    bool passOver_;
    std::size_t i_;
    int queue_[3] = {};
    int pending_ = 0, count_ = 0;
};

int compareLevel(std::string_view a, std::string_view b, bool secondary, bool passOver) {
    // The common bytes give the same weights, from a character's start on.
    std::size_t from = commonPrefix(a, b);
    const auto inside = [](std::string_view t, std::size_t at) {
        return at < t.size() && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80;
    };
    while (from > 0 && (inside(a, from) || inside(b, from)))
        --from;
    Elements x(a, from, secondary, passOver), y(b, from, secondary, passOver);
    for (;;) {
        const int p = x.next(), q = y.next();
        if (p != q)
            return p < q ? -1 : 1;
        if (p == 0)
            return 0;
    }
}

// ICU's comparison of texts of ASCII and the letters above: every primary weight first, then
// the secondary ones, both forwards; `passOver`, the hyphens and apostrophes passed over.
int accentedCompare(std::string_view a, std::string_view b, bool passOver) {
    const int r = compareLevel(a, b, false, passOver);
    return r != 0 ? r : compareLevel(a, b, true, passOver);
}

std::string userLocale(const std::string& name) {
    const std::string chosen =
        name.empty() ? collationLocaleOf(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                                         std::getenv("LANG"))
                     : name;
    const IcuCommon* icu = loaded<IcuCommon>();
    if (icu == nullptr)
        return chosen;
    char canonical[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = icu->uloc_canonicalize(chosen.c_str(), canonical, sizeof canonical, &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING ||
        n >= static_cast<int32_t>(sizeof canonical))
        return chosen;
    return canonical;
}

}  // namespace

struct Collator::Impl {
    const IcuCollation* icu = loaded<IcuCollation>();  // null: the ASCII order
    UCollator* collator = nullptr;

    ~Impl() {
        if (collator != nullptr)
            icu->ucol_close(collator);
    }

    int compare(std::string_view a, std::string_view b) const {
        if (icu == nullptr)
            return asciiCompare(a, b);
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r =
            icu->ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                  static_cast<int32_t>(b.size()), &status);
        return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
    }
};

Collator::Collator(const std::string& localeName) : impl_(std::make_unique<Impl>()) {
    if (impl_->icu == nullptr)
        return;
    const IcuCollation& icu = *impl_->icu;
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator = icu.ucol_open(userLocale(localeName).c_str(), &status);
    if (U_FAILURE(status) || impl_->collator == nullptr) {
        status = U_ZERO_ERROR;
        impl_->collator = icu.ucol_open("", &status);  // the root collation
    }
    if (U_FAILURE(status) || impl_->collator == nullptr)
        throw std::runtime_error("ICU ne donne aucun ordre de tri");
    // Secondary strength: accents count, letter case does not.
    icu.ucol_setStrength(impl_->collator, UCOL_SECONDARY);
    icu.ucol_setAttribute(impl_->collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
}

Collator::~Collator() = default;

std::future<void> Collator::loadAhead(const std::string& localeName) {
    try {
        // ICU keeps the libraries open and the locale's collation data in its cache.
        return std::async(std::launch::async, [localeName] {
            try {
                Collator warm(localeName);
            } catch (const std::exception&) {
            }
        });
    } catch (const std::system_error&) {
        return {};  // no thread to spare: the sort loads it itself
    }
}

int Collator::compare(std::string_view a, std::string_view b) const {
    // A comparison stops at the first difference, which for scan-list lines is in their prefix:
    // far cheaper than keys of whole lines.
    const int r = impl_->compare(withoutPassedOver(a), withoutPassedOver(b));
    return r != 0 ? r : impl_->compare(a, b);
}

namespace {

// The texts of a sort, each kept without its hyphens and apostrophes in its own storage, with
// what was taken out, so that a list of a million lines is not held twice over: the form to
// compare is made once, and each text is made whole again in place once sorted.
class BareTexts {
  public:
    explicit BareTexts(std::vector<std::string>& texts) : texts_(texts) {
        from_.reserve(texts.size() + 1);
        for (std::string& t : texts) {
            from_.push_back(static_cast<std::uint32_t>(taken_.size()));
            // The runs between the characters taken out move down whole: a line of a deep
            // folder is kilobytes long and holds few of them (its prefix's hyphen, mostly).
            std::size_t out = 0, from = 0;
            std::size_t hyphen = t.find('-'), apostrophe = t.find('\'');
            while (hyphen != apostrophe) {  // equal only when neither is left
                const std::size_t at = std::min(hyphen, apostrophe);
                taken_.push_back(Taken{static_cast<std::uint32_t>(at), t[at]});
                std::memmove(t.data() + out, t.data() + from, at - from);
                out += at - from;
                from = at + 1;
                if (at == hyphen)
                    hyphen = t.find('-', from);
                else
                    apostrophe = t.find('\'', from);
            }
            std::memmove(t.data() + out, t.data() + from, t.size() - from);
            out += t.size() - from;
            t.resize(out);  // keeps its capacity: made whole again without a new block
        }
        from_.push_back(static_cast<std::uint32_t>(taken_.size()));
    }
    const std::string& bare(std::size_t i) const { return texts_[i]; }
    // Text i as it was, in `out`.
    void whole(std::size_t i, std::string& out) const {
        out = texts_[i];
        restore(i, out);
    }
    // Every text as it was, where it is.
    void restoreAll() {
        for (std::size_t i = 0; i < texts_.size(); ++i)
            restore(i, texts_[i]);
    }
    // Every text as it was, in the order given.
    void restoreInOrder(const std::vector<std::size_t>& order) {
        std::vector<std::string> sorted;
        sorted.reserve(order.size());
        for (const std::size_t i : order) {
            restore(i, texts_[i]);
            sorted.push_back(std::move(texts_[i]));
        }
        texts_ = std::move(sorted);
    }

  private:
    struct Taken {
        std::uint32_t at;  // in the text as it was
        char c;
    };
    void restore(std::size_t i, std::string& t) const {
        const std::size_t first = from_[i], last = from_[i + 1];
        if (first == last)
            return;
        std::size_t in = t.size();
        t.resize(t.size() + (last - first));
        std::size_t out = t.size();
        // From the end, each character taken out goes back where it was.
        for (std::size_t k = last; k-- > first;) {
            const std::size_t at = taken_[k].at;
            const std::size_t run = out - (at + 1);
            in -= run;
            out -= run;
            std::memmove(t.data() + out, t.data() + in, run);
            t[--out] = taken_[k].c;
        }
    }

    std::vector<std::string>& texts_;
    std::vector<std::uint32_t>
        from_;  // text i's characters taken out: taken_[from_[i]..from_[i+1])
    std::vector<Taken> taken_;
};

// Sorts texts of less than 4 GB by `compare` as a word sort: their forms without hyphens and
// apostrophes first, the whole texts between those equal.
template <typename Compare>
void sortBare(std::vector<std::string>& texts, Compare compare) {
    BareTexts bare(texts);
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::string a, b;
    try {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
            int r = compare(bare.bare(i), bare.bare(j));
            if (r == 0) {
                bare.whole(i, a);
                bare.whole(j, b);
                r = compare(a, b);
            }
            return r < 0;
        });
    } catch (...) {
        bare.restoreAll();  // the list as it came, not its bare forms
        throw;
    }
    bare.restoreInOrder(order);
}

// The same where the hyphens and apostrophes can be passed over as the texts are compared: no
// bare copies to make and make whole again, which for scan lines of a deep folder means
// kilobytes moved per line. Sorting the texts themselves holds no list of positions either.
template <typename PassingOver, typename Whole>
void sortPassingOver(std::vector<std::string>& texts, PassingOver passingOver, Whole whole) {
    std::stable_sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) {
        const int r = passingOver(a, b);
        return (r != 0 ? r : whole(a, b)) < 0;
    });
}

}  // namespace

void Collator::sort(std::vector<std::string>& texts) const {
    // Texts of 4 GB or more are beyond the positions kept; such a list is not the scan list.
    if (texts.size() >= UINT32_MAX ||
        std::any_of(texts.begin(), texts.end(),
                    [](const std::string& t) { return t.size() >= UINT32_MAX; })) {
        std::vector<std::string> bare;
        bare.reserve(texts.size());
        for (const auto& t : texts)
            bare.push_back(withoutPassedOver(t));
        sortByIndex(texts, [&](std::size_t i, std::size_t j) {
            const int r = impl_->compare(bare[i], bare[j]);
            return (r != 0 ? r : impl_->compare(texts[i], texts[j])) < 0;
        });
        return;
    }
    sortBare(texts,
             [this](std::string_view a, std::string_view b) { return impl_->compare(a, b); });
}

bool Collator::ordersAsciiAlone(const std::string& localeName) {
    const std::string chosen =
        localeName.empty() ? collationLocaleOf(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                                               std::getenv("LANG"))
                           : localeName;
    if (chosen.find('@') != std::string::npos)  // a collation keyword may tailor anything
        return false;
    const std::string language = chosen.substr(0, chosen.find_first_of("_-."));
    return language == "fr" || language == "en";
}

bool Collator::sortAscii(std::vector<std::string>& texts, const std::string& localeName) {
    if (texts.size() >= UINT32_MAX ||
        !std::all_of(
            texts.begin(), texts.end(),
            [](const std::string& t) { return t.size() < UINT32_MAX && utf8::isAscii(t); }) ||
        !ordersAsciiAlone(localeName))
        return false;
    sortPassingOver(texts, asciiRankComparePassingOver, asciiRankCompare);
    return true;
}

bool Collator::ordersAccentsAlone(const std::string& localeName) {
    if (!ordersAsciiAlone(localeName))
        return false;
    const std::string chosen =
        localeName.empty() ? collationLocaleOf(std::getenv("LC_ALL"), std::getenv("LC_COLLATE"),
                                               std::getenv("LANG"))
                           : localeName;
    return chosen.rfind("fr_CA", 0) != 0 && chosen.rfind("fr-CA", 0) != 0;
}

bool Collator::accentsKnown(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        if (accentedAt(text, i, length) == nullptr)
            return false;
        i += length;
    }
    return true;
}

bool Collator::sortAccented(std::vector<std::string>& texts, const std::string& localeName) {
    if (texts.size() >= UINT32_MAX ||
        !std::all_of(
            texts.begin(), texts.end(),
            [](const std::string& t) { return t.size() < UINT32_MAX && accentsKnown(t); }) ||
        !ordersAccentsAlone(localeName))
        return false;
    sortPassingOver(
        texts, [](std::string_view a, std::string_view b) { return accentedCompare(a, b, true); },
        [](std::string_view a, std::string_view b) { return accentedCompare(a, b, false); });
    return true;
}

namespace {

// Invalid sequences become U+FFFD, as ICU's own conversions do.
std::u16string utf16Of(const IcuCommon& icu, std::string_view s) {
    std::u16string out(s.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
    int32_t n = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu.u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                             &n, s.data(), static_cast<int32_t>(s.size()), 0xFFFD, nullptr,
                             &status);
    out.resize(U_FAILURE(status) ? 0 : static_cast<std::size_t>(n));
    return out;
}

}  // namespace

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Among ASCII texts case folding is that of A to Z alone, and ICU need not be loaded; a
    // non-ASCII letter may fold to an ASCII one (the Kelvin sign to k), so any other goes to ICU.
    if (utf8::isAscii(a) && utf8::isAscii(b))
        return posix::equalAsciiNoCase(a, b);
    const IcuCommon* common = loaded<IcuCommon>();
    if (common == nullptr)
        return posix::equalAsciiNoCase(a, b);
    const IcuCommon& icu = *common;
    const std::u16string ua = utf16Of(icu, a), ub = utf16Of(icu, b);
    UErrorCode status = U_ZERO_ERROR;
    return icu.u_strCaseCompare(reinterpret_cast<const UChar*>(ua.data()),
                                static_cast<int32_t>(ua.size()),
                                reinterpret_cast<const UChar*>(ub.data()),
                                static_cast<int32_t>(ub.size()), U_FOLD_CASE_DEFAULT, &status) == 0;
}

int compareAsciiWordSort(std::string_view a, std::string_view b) {
    const int r = asciiCompare(withoutPassedOver(a), withoutPassedOver(b));
    return r != 0 ? r : asciiCompare(a, b);
}

std::string collationFallback() {
    std::lock_guard<std::mutex> lock(gFallbackMutex);
    if (gFallbackReason.empty())
        return {};
    return "ICU est introuvable (" + gFallbackReason +
           ") : la liste est triée dans l'ordre ASCII, "
           "casse ignorée, les caractères accentués après les lettres ; installez le paquet "
           "libicu" VANTOR_NAME(U_ICU_VERSION_MAJOR_NUM) " pour l'ordre de la langue";
}

}  // namespace vantor::platform

#include "platform/profile.h"
#include "platform/posix/ascii.h"
#include "platform/utf8.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace vantor::platform {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) {
    s = trimLeft(s);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

using posix::equalAsciiNoCase;

std::size_t contentStart(std::string_view text) {
    return text.substr(0, kBom.size()) == kBom ? kBom.size() : 0;
}

// Where a key stands in a file's text, or where it would go. Only the first section of the name
// counts, and in it the first line of the key.
struct Place {
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t insertAt = 0;     // just after the section's header or its last key line
    bool insertAtLineEnd = true;  // false when that line is the last one and has no line end
    std::size_t valueBegin = 0;   // just after the key's "="
    std::size_t valueEnd = 0;     // the end of the key's line, before its line end
};

// Splits a text into lines ending with LF, CR LF or a lone CR, as editors of every system write
// them. The next LF is remembered, so that a file of lone CRs is not searched again for each line.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}

    struct Span {
        std::size_t end;   // the end of the line's text
        std::size_t next;  // where the next line starts
    };

    Span at(std::size_t pos) {
        if (lf_ < pos || lf_ == kUnknown) {
            const std::size_t lf = text_.find('\n', pos);
            lf_ = lf == std::string_view::npos ? text_.size() : lf;
        }
        const std::size_t cr = text_.substr(0, lf_).find('\r', pos);
        if (cr == std::string_view::npos)
            return {lf_, std::min(lf_ + 1, text_.size())};
        return {cr, cr + 1 == lf_ && lf_ < text_.size() ? cr + 2 : cr + 1};
    }

  private:
    static constexpr std::size_t kUnknown = std::string_view::npos;
    std::string_view text_;
    std::size_t lf_ = kUnknown;
};

Place locate(std::string_view text, std::string_view section, std::string_view key) {
    Place place;
    bool inSection = false;
    std::size_t pos = contentStart(text);
    Lines lines(text);
    while (pos < text.size()) {
        const auto [end, next] = lines.at(pos);
        std::string_view line = text.substr(pos, end - pos);
        std::string_view t = trimLeft(line);
        std::size_t lineStart = pos;
        pos = next;

        if (!t.empty() && t.front() == '[') {
            std::size_t close = t.find(']');
            if (close != std::string_view::npos) {
                if (inSection)
                    break;
                if (equalAsciiNoCase(trim(t.substr(1, close - 1)), section)) {
                    place.sectionFound = inSection = true;
                    place.insertAt = next;
                    place.insertAtLineEnd = next > end;
                }
                continue;
            }
        }
        if (!inSection || t.empty() || t.front() == ';')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        place.insertAt = next;
        place.insertAtLineEnd = next > end;
        if (equalAsciiNoCase(trim(line.substr(0, eq)), key)) {
            place.keyFound = true;
            place.valueBegin = lineStart + eq + 1;
            place.valueEnd = end;
            break;
        }
    }
    return place;
}

// What is left to read of `fd`, or nothing when a read fails.
std::optional<std::string> readRest(int fd) {
    std::string text;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            text.append(buf, static_cast<std::size_t>(n));
        else if (n == 0)
            return text;
        else if (errno != EINTR)
            return std::nullopt;
    }
}

// The file's whole text, or nothing when it is missing or is not a readable regular file.
std::optional<std::string> readWhole(const std::string& file) {
    // Non-blocking, so that a FIFO in place of the file cannot hang the reader.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::string> text;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        text = readRest(fd);
    ::close(fd);
    return text;
}

std::string cutOnCharBoundary(std::string s, std::size_t max) {
    if (s.size() <= max)
        return s;
    std::size_t n = max;
    // A character has at most three continuation bytes; more is not UTF-8, and is cut anywhere.
    while (n > 0 && max - n < 3 && utf8::isContinuation(static_cast<unsigned char>(s[n])))
        --n;
    if (utf8::isContinuation(static_cast<unsigned char>(s[n])))
        n = max;
    s.resize(n);
    return s;
}

std::string withValue(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& value) {
    Place place = locate(text, section, key);
    if (place.keyFound) {
        std::size_t b = place.valueBegin;
        while (b < place.valueEnd && isBlank(text[b]))
            ++b;
        return text.substr(0, b) + value + text.substr(place.valueEnd);
    }
    // New lines end as the file's first line does.
    const Lines::Span first = Lines(text).at(0);
    const std::string eol =
        first.next > first.end ? text.substr(first.end, first.next - first.end) : "\n";
    std::string entry = key + "=" + value + eol;
    if (place.sectionFound) {
        std::string before = text.substr(0, place.insertAt);
        if (!place.insertAtLineEnd)
            before += eol;
        return before + entry + text.substr(place.insertAt);
    }
    std::string out = text;
    if (out.size() > contentStart(out) && out.back() != '\n' && out.back() != '\r')
        out += eol;
    return out + "[" + section + "]" + eol + entry;
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool writeAllAt(int fd, std::string_view data, off_t offset) {
    while (!data.empty()) {
        ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

void reach(const ProfileWriteOptions& options, ProfileWriteStep step) {
    if (options.atStep)
        options.atStep(step);
}

struct Folder {
    std::string dir;   // with its trailing slash, or empty for the current folder
    std::string base;  // the file's name
};

Folder folderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos)
        return {std::string(), target};
    return {target.substr(0, slash + 1), target.substr(slash + 1)};
}

// Our temporary files are named ".<file>.<pid>.tmp", so that a file left by a process that is
// gone can be told from the one of a process in mid-write.
std::string tempName(const Folder& f, pid_t pid) {
    return f.dir + "." + f.base + "." + std::to_string(pid) + ".tmp";
}

void removeStaleTemps(const Folder& f) {
    DIR* d = ::opendir(f.dir.empty() ? "." : f.dir.c_str());
    if (!d)
        return;
    const std::string prefix = "." + f.base + ".";
    const std::string_view suffix = ".tmp";
    while (const dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() <= prefix.size() + suffix.size() ||
            name.substr(0, prefix.size()) != prefix ||
            name.substr(name.size() - suffix.size()) != suffix)
            continue;
        std::string_view digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(digits)));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

// Whether a new file renamed over `target` would be the same file to everyone who knows it:
// only where we own it, no other name links to it, and the folder lets us rename.
bool replaceKeepsIdentity(const Folder& f, const struct stat& st) {
    return st.st_nlink == 1 && st.st_uid == ::geteuid() &&
           ::access(f.dir.empty() ? "." : f.dir.c_str(), W_OK) == 0;
}

enum class Replaced { Done, Failed, NotPossible };

// Puts `text` in place of `target` through a new file in the same folder, so that the old file
// stays whole until the rename. `former` is the old file's status, when there is one.
Replaced replaceFile(const std::string& target, const std::string& text, const struct stat* former,
                     const ProfileWriteOptions& options) {
    const Folder f = folderOf(target);
    removeStaleTemps(f);
    const std::string temp = tempName(f, ::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    former ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) {
        // Only this process writes under its own id: what is there was left by it.
        ::unlink(temp.c_str());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    former ? 0600 : 0666);
    }
    if (fd < 0)
        return former ? Replaced::NotPossible : Replaced::Failed;
    reach(options, ProfileWriteStep::TempCreated);

    if (former) {
        // The group and mode are part of the file's identity: without them, write in place.
        if ((former->st_gid != ::getegid() &&
             ::fchown(fd, static_cast<uid_t>(-1), former->st_gid) != 0) ||
            ::fchmod(fd, former->st_mode & 07777) != 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return Replaced::NotPossible;
        }
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        reach(options, ProfileWriteStep::TempWritten);
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return Replaced::Failed;
    }
    // The new name is on the disk only once its folder is.
    const int dir = ::open(f.dir.empty() ? "." : f.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return Replaced::Done;
}

// Whether `size` bytes fit under the process's file-size limit.
bool withinSizeLimit(std::size_t size) {
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           size <= limit.rlim_cur;
}

// Room for `size` bytes without changing the file's length, so that a full disk fails before
// any change and a kill leaves no run of NUL bytes at the end.
bool reserve(int fd, std::size_t size) {
#ifdef FALLOC_FL_KEEP_SIZE
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0)
        return errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
#else
    (void)fd;
    (void)size;
#endif
    return true;
}

// Blanks that end a file after its last line end: the padding a shorter in-place text leaves
// until the file is cut, which a write takes away.
std::size_t withoutPadding(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return end == 0 || text[end - 1] == '\n' || text[end - 1] == '\r' ? end : text.size();
}

// Rewrites the open file `fd` from the first byte that changes, so that a kill at any moment
// leaves the former text or the new one. The changed bytes go in one write, a shorter text
// padded with blanks to the former length (blanks a reader passes over, at the end of the last
// line or as a line of their own); only then is the file cut to its new length. A write that
// fails (full disk) puts the former bytes back.
bool writeInPlace(int fd, const std::string& former, const std::string& text,
                  const ProfileWriteOptions& options) {
    if (!withinSizeLimit(text.size()) || !reserve(fd, text.size()))
        return false;
    reach(options, ProfileWriteStep::InPlaceReserved);
    const std::size_t same = static_cast<std::size_t>(
        std::mismatch(former.begin(), former.begin() + std::min(former.size(), text.size()),
                      text.begin())
            .first -
        former.begin());
    std::string changed = text.substr(same);
    if (text.size() < former.size())
        changed.append(former.size() - text.size(), ' ');
    bool ok = writeAllAt(fd, changed, static_cast<off_t>(same)) && ::fsync(fd) == 0;
    if (ok)
        reach(options, ProfileWriteStep::InPlaceWritten);
    ok = ok &&
         (text.size() >= former.size() || ::ftruncate(fd, static_cast<off_t>(text.size())) == 0);
    if (!ok) {
        writeAllAt(fd, std::string_view(former).substr(same), static_cast<off_t>(same));
        ::ftruncate(fd, static_cast<off_t>(former.size()));
    }
    return ::fsync(fd) == 0 && ok;
}

}  // namespace

std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& file) {
    std::optional<std::string> text = readWhole(file);
    if (!text)
        return defaultValue;
    Place place = locate(*text, section, key);
    if (!place.keyFound)
        return defaultValue;
    std::string_view value =
        trim(std::string_view(*text).substr(place.valueBegin, place.valueEnd - place.valueBegin));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    // The system's reader hands values over as C strings: a NUL byte ends one.
    value = value.substr(0, value.find('\0'));
    return cutOnCharBoundary(std::string(value), kProfileValueMax);
}

bool writeProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file,
                        const ProfileWriteOptions& options) {
    // Through a symbolic link, its target is rewritten and the link stays.
    std::string target = file;
    std::error_code ec;
    if (std::filesystem::is_symlink(file, ec)) {
        target = std::filesystem::canonical(file, ec).string();
        if (ec)
            return false;
    }
    // A line break would split the key's line, and a NUL end the C string the system's writer
    // takes: the value is stored up to the first of them.
    const std::string stored = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));

    // An existing file is opened without O_CREAT, which a sticky folder refuses for a file of
    // another owner (fs.protected_regular).
    const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT)
            return false;
        return replaceFile(target, withValue(std::string(), section, key, stored), nullptr,
                           options) == Replaced::Done;
    }
    struct stat st {};
    std::optional<std::string> former;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        former = readRest(fd);
    if (!former) {
        ::close(fd);
        return false;
    }
    const bool replaceable = replaceKeepsIdentity(folderOf(target), st);
    // A file written in place may end with the blanks of a save cut short there: they go.
    const std::string updated = withValue(
        replaceable ? *former : former->substr(0, withoutPadding(*former)), section, key, stored);
    bool ok = true;
    if (updated != *former) {
        Replaced r = Replaced::NotPossible;
        if (replaceable)
            r = replaceFile(target, updated, &st, options);
        ok = r == Replaced::NotPossible ? writeInPlace(fd, *former, updated, options)
                                        : r == Replaced::Done;
    }
    ok = ::close(fd) == 0 && ok;
    return ok;
}

std::optional<std::uint64_t> profileFileSize(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

}  // namespace vantor::platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantor::platform {

// The longest value the reader gives back; a longer one is cut, on a character boundary.
inline constexpr std::size_t kProfileValueMax = 2047;

// The value of `key` in `section` of the INI file `file` (UTF-8 text; names match without regard
// to ASCII letter case). Blanks at either end are dropped, and so is one pair of matching single or
// double quotation marks around the value, and the value ends at a NUL byte. Lines end with LF,
// CR LF or a lone CR. A present key with an empty value gives "";
// `defaultValue` is given only when the file, the section or the key is missing.
std::string readProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, const std::string& file);

// The points of a write at which a test can stop the process.
enum class ProfileWriteStep {
    TempCreated,      // the new file exists, empty, beside the settings file
    TempWritten,      // the new file holds the whole text, not yet renamed
    InPlaceReserved,  // room made for an in-place rewrite, nothing changed yet
    InPlaceWritten,   // the file rewritten in place, padded with blanks to its former length
                      // when shorter, not yet cut to its new length
};

struct ProfileWriteOptions {
    // For tests: called at each of those points that the write reaches (POSIX only).
    std::function<void(ProfileWriteStep)> atStep = nullptr;
};

// Sets `key` in `section` of `file` to `value`, creating the file, the section or the key when
// missing (a new key goes at the end of its section) and leaving every other line as it was.
// A value is stored up to its first CR, LF or NUL, so that it cannot break the file's lines.
// Returns false when the file could not be written; the former file is then left whole.
// Through a symbolic link its target is written. A file is replaced by a new one only where that
// keeps what it is to others (our own file, one link, a folder we may write); otherwise it is
// rewritten in place. On POSIX a write past the file-size limit fails only where SIGXFSZ is
// ignored, which is main's choice.
bool writeProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& file,
                        const ProfileWriteOptions& options = {});

// The size in bytes of the regular file `file` (through a symbolic link), or nothing when there
// is none or it cannot be asked.
std::optional<std::uint64_t> profileFileSize(const std::string& file);

}  // namespace vantor::platform

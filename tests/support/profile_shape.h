#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::test {

// The text of a profile file as UTF-8, whichever of UTF-8 (with or without its mark) or UTF-16
// little-endian (with its mark) it is written in.
inline std::string profileUtf8(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.substr(0, 2) != "\xFF\xFE")
        return std::string(bytes);
    std::string out;
    auto unit = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        unsigned c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// What a profile file says, without what each system's writer settles its own way: encoding,
// line ends, blank lines, blanks around names and values, and where comment lines stand among
// the keys (each comment is still counted). Section and key lines keep their order, name case
// and values.
inline std::string profileShape(std::string_view bytes) {
    const std::string text = profileUtf8(bytes);
    auto trim = [](std::string_view s) {
        while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
            s.remove_prefix(1);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
            s.remove_suffix(1);
        return s;
    };
    std::string keys;
    std::vector<std::string> comments;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        const std::string_view line = trim(std::string_view(text).substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty())
            continue;
        const std::size_t eq = line.find('=');
        if (line.front() == ';' || (line.front() != '[' && eq == std::string_view::npos)) {
            comments.emplace_back(line);
        } else if (line.front() == '[') {
            keys += std::string(line) + "\n";
        } else {
            keys += std::string(trim(line.substr(0, eq))) + "=" +
                    std::string(trim(line.substr(eq + 1))) + "\n";
        }
    }
    std::sort(comments.begin(), comments.end());
    for (const std::string& c : comments)
        keys += "comment: " + c + "\n";
    return keys;
}

// A written profile file as the tests compare it: byte for byte from our writer, in shape from
// the system's (Windows).
inline std::string writtenForm(std::string_view bytes) {
#ifdef _WIN32
    return profileShape(bytes);
#else
    return std::string(bytes);
#endif
}

}  // namespace vantor::test

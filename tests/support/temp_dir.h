#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vantor::test {

// Paths from and to UTF-8, the program's text: on Windows a plain std::string is taken in the ANSI
// code page instead.
inline std::filesystem::path u8(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string utf8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        for (int i = 0; i < 100; ++i) {
            path_ = std::filesystem::temp_directory_path() /
                    ("vantor-test-" + std::to_string(rd()) + std::to_string(i));
            if (std::filesystem::create_directory(path_))
                return;
        }
        throw std::runtime_error("cannot create a temporary directory");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return utf8(path_); }

    // Creates a file of `size` bytes (sparse beyond its content), making its folders.
    std::filesystem::path file(const std::string& rel, std::uintmax_t size = 0) const {
        auto p = path_ / u8(rel);
        std::filesystem::create_directories(p.parent_path());
        { std::ofstream(p, std::ios::binary); }
        std::filesystem::resize_file(p, size);
        return p;
    }
    std::filesystem::path dir(const std::string& rel) const {
        auto p = path_ / u8(rel);
        std::filesystem::create_directories(p);
        return p;
    }
    // Writes `content` exactly as given.
    std::filesystem::path write(const std::string& rel, const std::string& content) const {
        auto p = path_ / u8(rel);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

  private:
    std::filesystem::path path_;
};

// The whole file in one read: megabytes a character at a time are slow under the sanitizers.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace vantor::test

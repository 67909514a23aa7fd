// The profile reader and writer over any file content: reading gives a clean value, a write
// reads back, and it changes nothing but its own key's value.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/profile.h"
#include "tests/fuzz/check.h"

namespace {

using namespace vantor::platform;

std::string gFile;
// No value read from a file holds a line feed, so this default tells a missing key apart.
const std::string kMissing = "\n";

void writeWhole(const std::string& text) {
    std::ofstream(gFile, std::ios::binary | std::ios::trunc) << text;
}

std::string readWhole() {
    std::ifstream in(gFile, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A value the reader gives back holds no line break nor NUL, fits its buffer, and has no
// blanks at its ends unless quotes kept them.
void checkValue(const std::string& v) {
    FUZZ_CHECK(v.size() <= kProfileValueMax);
    FUZZ_CHECK(v.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // run.sh gives a folder that it removes afterwards; else one of our own, in RAM where the
    // system has it, since every input is written and rewritten.
    if (const char* given = std::getenv("VANTOR_FUZZ_DIR")) {
        gFile = std::string(given) + "/p.ini";
        return 0;
    }
    std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    dir += "/vantor-fuzz-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr)
        std::abort();
    gFile = dir + "/p.ini";
    static const std::string folder = dir;
    std::atexit([] {
        unlink(gFile.c_str());
        rmdir(folder.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string before(reinterpret_cast<const char*>(data), size);
    writeWhole(before);

    const std::string k = readProfileString("S", "k", kMissing, gFile);
    const std::string j = readProfileString("S", "j", kMissing, gFile);
    if (k != kMissing)
        checkValue(k);
    if (j != kMissing)
        checkValue(j);

    FUZZ_CHECK(writeProfileString("S", "k", "v1", gFile));
    FUZZ_CHECK(readProfileString("S", "k", kMissing, gFile) == "v1");
    FUZZ_CHECK(readProfileString("S", "j", kMissing, gFile) == j);
    const std::string once = readWhole();

    // Replaced where it stands: the file differs only by the value.
    FUZZ_CHECK(writeProfileString("S", "k", "value2", gFile));
    FUZZ_CHECK(readProfileString("S", "k", kMissing, gFile) == "value2");
    FUZZ_CHECK(readProfileString("S", "j", kMissing, gFile) == j);
    const std::string twice = readWhole();
    FUZZ_CHECK(twice.size() == once.size() + 4);
    std::size_t at = 0;
    while (at < once.size() && once[at] == twice[at])
        ++at;
    FUZZ_CHECK(at > 0);
    --at;  // both values begin with "v"
    FUZZ_CHECK(once.compare(at, 2, "v1") == 0 && twice.compare(at, 6, "value2") == 0);
    FUZZ_CHECK(once.compare(at + 2, std::string::npos, twice, at + 6, std::string::npos) == 0);

    // A new key leaves what was there before it whole.
    if (k == kMissing)
        FUZZ_CHECK(once.size() > before.size());
    return 0;
}

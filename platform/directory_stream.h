#pragma once

// One directory read from start to end in batches, on whatever thread calls it: what the
// read-ahead's readers do. Internal to platform/.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor::platform {

struct StreamEntry {
    std::uint32_t nameAt = 0, nameLen = 0;  // in the batch's `names`
    std::uint64_t size = 0;
    int error = 0;  // Gone: why, when the entry is there but out of reach; 0 when it went away
    bool isDir = false;
    bool isLink = false;
    std::uint8_t marks = 0;  // the name's, when read with a function for them
    enum class Size : std::uint8_t { NotLookedUp, Known, Gone } sizeState = Size::NotLookedUp;
};

// The entries that every directory holds, for itself and its parent.
inline bool isDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}

// How many of `entries` from `from` on a walk that lists only the files marked `listed` passes
// over (WalkHints::listed): files without that mark, and "." and "..". Any listing whose entries
// have isDir and marks; `nameOf` gives an entry's name.
template <typename Entries, typename NameOf>
std::size_t passableFrom(const Entries& entries, std::size_t from, std::uint8_t listed,
                         NameOf nameOf) {
    std::size_t i = from;
    for (; i < entries.size(); ++i) {
        const auto& e = entries[i];
        if (e.isDir ? !isDotOrDotDot(nameOf(e)) : (e.marks & listed) != 0)
            break;
    }
    return i - from;
}

struct StreamBatch {
    // The entries' names, wherever in it they are: on POSIX the records as read, names within.
    std::string names;
    std::vector<StreamEntry> entries;
    std::string_view name(const StreamEntry& e) const {
        return {names.data() + e.nameAt, e.nameLen};
    }
};

// Keeps an open directory for opening its subdirectories relative to it (POSIX), so that paths
// of any length work and each open resolves one name; nothing on Windows.
struct DirectoryHandle;

// Whether open() needs only the name when given a parent's handle: the path may then be empty.
#ifdef _WIN32
inline constexpr bool kOpensRelative = false;
#else
inline constexpr bool kOpensRelative = true;
#endif

class DirectoryStream {
  public:
    // Opens `path`, or `name` relative to `parent` when one is given; `name` is empty for the
    // walk's root. False when the directory
    // cannot be searched; then openError() says why. `openHandles` counts the handles held.
    bool open(const std::string& path, const std::shared_ptr<DirectoryHandle>& parent,
              std::string_view name, std::atomic<std::size_t>& openHandles);
    // After a failed open: the system's error, 0 when the directory simply went away or when
    // its parent cannot be searched (then parentUnsearchable()).
    int openError() const { return openError_; }
    bool parentUnsearchable() const { return parentUnsearchable_; }
    // The process, or the system, is out of handles: the open may work once some are closed.
    bool outOfHandles() const { return outOfHandles_; }
    // The first error that kept some of the directory's entries from being read, or 0.
    int failure() const { return failure_; }
    // Appends the next records to `out`, "." and ".." included, links resolved and dangling ones
    // left out, each name with its `marks`, and looks up the sizes of the files marked (every
    // file's when there is no function); false once the directory has no records left.
    bool read(StreamBatch& out, const std::function<std::uint8_t(std::string_view)>& marks);
    // The open directory, shared with the children that open relative to it.
    std::shared_ptr<DirectoryHandle> handle() const { return handle_; }
    // The read buffer, kept by a reader from one directory to the next: a new one costs its
    // pages again at each directory.
    void lendBuffer(std::vector<char> buffer) { buffer_ = std::move(buffer); }
    std::vector<char> takeBuffer() { return std::exchange(buffer_, {}); }

  private:
    std::shared_ptr<DirectoryHandle> handle_;
    std::vector<char> buffer_;
    [[maybe_unused]] bool pending_ = false;  // Windows: the first entry is waiting in the handle
    int openError_ = 0;
    bool parentUnsearchable_ = false;
    bool outOfHandles_ = false;
    int failure_ = 0;
};

// The size of the file at `path`, from the calling thread; nothing when it is gone.
std::optional<std::uint64_t> sizeOfPath(const std::string& path);

}  // namespace vantor::platform

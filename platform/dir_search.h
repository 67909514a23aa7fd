#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/descriptor_budget.h"

namespace vantor::platform {

// The directory searches of one walk, as a stack: the innermost level is the one being read.
// It knows nothing of filters or output; the caller decides what to list and where to descend.
// Every search still open is closed when the object goes, whichever way the walk ends.
//
// Symbolic links (reparse points on Windows) are reported as what they point to and marked, so
// that the caller does not descend through them; a dangling link is not reported at all.
//
// A walk within a small descriptor limit still reaches every directory: levels give their
// descriptors up and take them back as needed, down to a single one.
class DirSearch {
  public:
    // The levels' descriptors count against `budget`, which must outlive the search.
    explicit DirSearch(DescriptorBudget& budget);
    ~DirSearch();
    DirSearch(const DirSearch&) = delete;
    DirSearch& operator=(const DirSearch&) = delete;

    // Starts a search of every entry of `dir` as a new innermost level. False, with nothing
    // pushed, when the directory cannot be searched.
    bool open(const std::string& dir);
    // Starts a search of the innermost level's current entry, a subdirectory, opened relative to
    // its parent so that deep paths of any length work.
    bool openChild();
    // After open() or openChild() returned false: why, in the system's words. Empty when there
    // is nothing to tell: the directory went away since it was listed, or its parent can be
    // listed but not searched, which takeLevelFailure() tells once for the parent.
    std::string openFailure() const;
    // Why some entries of the innermost level could not be read, the first time it is asked
    // after it happened; empty otherwise, and ever after for that level. Entries that went away
    // and links that lead nowhere are no failure.
    std::string takeLevelFailure();
    // Ends the innermost level's search.
    void close();
    std::size_t depth() const;

    // Moves the innermost level to its next entry; false once it has none left. The system's
    // "." and ".." are reported like any other entry.
    bool next();

    // The current entry of the innermost level, valid until its next().
    std::string_view name() const;
    bool isDirectory() const;
    bool isLink() const;
    // The current entry's size in bytes (0 for a directory); nothing when it vanished since the
    // directory was read. Looked up on demand: asking costs a system call on POSIX.
    std::optional<std::uint64_t> size();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantor::platform

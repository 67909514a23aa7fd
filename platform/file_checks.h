#pragma once

#include <functional>
#include <string>
#include <string_view>

// What the navigator asks of the file system: what a path is, the current directory, and the
// names of one directory. Each call may block for as long as the file system does not answer (a
// sleeping share, a dead mount), so the window makes them on threads of its own.
namespace vantor::platform {

enum class PathKind { Missing, Directory, File, Other };

// What `path` is, links followed; Missing also when it cannot be looked at.
PathKind pathKind(const std::string& path);

// The process's current directory, as the system gives it.
std::string currentDirectory();

// Gives `take` each subdirectory and each regular file of `dir`, hidden ones left out (on
// Windows, system ones too), links counted as what they point to, in the order the system lists
// them. The name `take` sees lasts until its next call. Nothing when `dir` cannot be read.
void listDirectory(const std::string& dir,
                   const std::function<void(std::string_view name, bool directory)>& take);

}  // namespace vantor::platform

#pragma once

// Threads of the library's own, with the stack they need rather than the system's default.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace vantor::platform {

// Starts `body` on a detached thread with a stack of `stackBytes` (at least the system's least).
// False when it could not be started: out of threads, or of memory for the stack or the body.
// What `body` throws ends there, never the program.
bool startDetachedThread(std::function<void()> body, std::size_t stackBytes) noexcept;

// How many times the calling thread gave the processor up to wait (for a disk, the network, a
// lock), where the system counts it. Being preempted does not count.
std::optional<std::uint64_t> threadWaits();

}  // namespace vantor::platform

namespace vantor::platform {

// For the program's entry only, since it changes the whole process: under an address-space
// limit, the threads share a few heaps. glibc gives each new thread that allocates a heap of its
// own, up to eight per core, and each reserves 64 MiB of address space: two dozen readers would
// reserve 1.5 GiB, so that a process under a limit runs out long before its memory does.
void shareThreadHeaps();

}  // namespace vantor::platform

// The X11 clipboard keeper, in plain XCB: a Qt process at its end neither forks nor keeps a
// selection, and the keeper must outlive it without a display toolkit of its own.
#include "app/clipboard_keeper.h"

#ifndef _WIN32  // Windows keeps the clipboard itself

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_path.h"
#include "platform/utf8.h"

extern char** environ;

namespace vantor::app {

namespace {

// The descriptor on which the keeper says that it owns the clipboard.
constexpr int kReadyFd = 3;
// How long the program waits for the keeper at its end.
constexpr std::chrono::milliseconds kWait{3000};

// In the new process /proc/self/exe names the image it was started from, even once the
// program file has been replaced (a package upgrade) or deleted.
std::string runningImage() {
    if (::access("/proc/self/exe", X_OK) == 0)
        return "/proc/self/exe";
    return platform::programFilePath();
}

int msUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// Writes the whole text to the non-blocking `fd` before the deadline; false when it could not.
bool handOver(int fd, const std::string& text, std::chrono::steady_clock::time_point deadline) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return false;  // the keeper is gone
        pollfd p{fd, POLLOUT, 0};
        const int left = msUntil(deadline);
        if (left == 0 || (::poll(&p, 1, left) <= 0 && errno != EINTR))
            return false;
    }
    return true;
}

}  // namespace

void keepClipboardAfterExit(const std::string& text, const std::string& display) {
    const std::string program = runningImage();
    if (text.empty() || program.empty())
        return;
    int fds[2], ready[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
#ifdef F_SETPIPE_SZ
    // Room for the whole list, so that it goes over without waiting for the keeper to read it.
    if (text.size() > 65536)
        ::fcntl(fds[1], F_SETPIPE_SZ, int(std::min<std::size_t>(text.size(), INT_MAX)));
#endif
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
    // The text comes on the keeper's standard input, its answer on kReadyFd; every other
    // descriptor of the program is closed in it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    std::string name = "vantor";
    std::string keeperSwitch = kKeeperSwitch;
    std::string shownDisplay = display;
    char* argv[] = {name.data(), keeperSwitch.data(), shownDisplay.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(fds[1]);
        ::close(ready[0]);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // A pipe that the keeper closes early ends the write, never the program.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    const bool whole = handOver(fds[1], text, deadline);
    std::signal(SIGPIPE, previous);
    ::close(fds[1]);
    if (!whole) {
        // A keeper given part of the list would serve it as the whole.
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(ready[0]);
        return;
    }
    // The program ends once the keeper has the clipboard, so that no paste meets it ownerless;
    // a keeper slower than that goes on, unharmed, once the program has gone.
    pollfd p{ready[0], POLLIN, 0};
    while (::poll(&p, 1, msUntil(deadline)) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
}

namespace {

using Reply = std::unique_ptr<void, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t selectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

std::string readAll(int fd) {
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return text;
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// Inherited descriptors (a fifo that a shell handed down, say) would keep whoever waits on their
// other end waiting for the keeper.
void closeOtherDescriptors() {
    if (::close_range(kReadyFd + 1, ~0U, 0) == 0)
        return;
    const long max = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = kReadyFd + 1; fd < max; ++fd)
        ::close(fd);
}

bool isPipe(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}

// Away from the program's terminal and session, with nothing to write to.
void detach() {
    ::setsid();
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        ::dup2(null, fd);
    if (null > 2)
        ::close(null);
}

int usage() {
    std::fputs(kKeeperUsage, stderr);
    return 2;
}

// The text in ISO Latin-1, for the STRING target: "?" for each character it lacks and for each
// byte that is not UTF-8.
std::string latin1(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const platform::utf8::Decoded d = platform::utf8::decode(utf8, i);
        if (d.length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out += d.code < 0x100 ? static_cast<char>(d.code) : '?';
        i += d.length;
    }
    return out;
}

struct Keeper {
    xcb_connection_t* c;
    xcb_window_t window;
    xcb_timestamp_t owned;  // when the keeper took the clipboard
    std::string utf8;
    std::string latin1;
    std::size_t maxBytes;
    xcb_atom_t targets, multiple, timestamp, atomPair, utf8String, string;
    std::vector<xcb_atom_t> utf8Targets;  // served as UTF-8
    std::vector<xcb_atom_t> offered;

    // Puts the text in `target`'s form into `property` of `requestor`; false for a target the
    // keeper does not serve.
    bool convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) const {
        if (property == XCB_ATOM_NONE)
            return false;
        if (target == targets) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(offered.size()), offered.data());
            return true;
        }
        if (target == timestamp) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32,
                                1, &owned);
            return true;
        }
        const bool asUtf8 =
            std::find(utf8Targets.begin(), utf8Targets.end(), target) != utf8Targets.end();
        if (!asUtf8 && target != string)
            return false;
        const std::string& text = asUtf8 ? utf8 : latin1;
        if (text.size() > maxBytes)
            return false;  // refused rather than cut
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property,
                            asUtf8 ? utf8String : string, 8,
                            static_cast<std::uint32_t>(text.size()), text.data());
        return true;
    }

    // MULTIPLE: the property holds pairs of a target and a property; each pair is converted,
    // and a pair that cannot be has its property set to None.
    bool convertMultiple(xcb_window_t requestor, xcb_atom_t property) const {
        if (property == XCB_ATOM_NONE)
            return false;
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                c, xcb_get_property(c, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
                nullptr),
            &std::free);
        if (!reply || reply->format != 32)
            return false;
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        std::vector<xcb_atom_t> pairs(values,
                                      values + xcb_get_property_value_length(reply.get()) / 4);
        pairs.resize(pairs.size() / 2 * 2);
        bool refused = false;
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            if (pairs[i] == multiple || !convert(requestor, pairs[i], pairs[i + 1])) {
                pairs[i + 1] = XCB_ATOM_NONE;
                refused = true;
            }
        }
        if (refused) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, atomPair, 32,
                                static_cast<std::uint32_t>(pairs.size()), pairs.data());
        }
        return true;
    }

    void answer(const xcb_selection_request_event_t& request) const {
        // Clients of an older convention name no property: the target stands for it.
        const xcb_atom_t property = request.property == XCB_ATOM_NONE && request.target != multiple
                                        ? request.target
                                        : request.property;
        bool served = false;
        if (request.owner == window &&
            (request.time == XCB_CURRENT_TIME || request.time >= owned)) {
            served = request.target == multiple
                         ? convertMultiple(request.requestor, property)
                         : convert(request.requestor, request.target, property);
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = served ? property : xcb_atom_t{XCB_ATOM_NONE};
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }
};

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// The server's present time, as the conventions ask of a selection owner rather than
// CurrentTime: a change of a property of the keeper's own window tells it.
bool serverTime(xcb_connection_t* c, xcb_window_t window, xcb_timestamp_t& time) {
    xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(c);
    for (;;) {
        Event event(xcb_wait_for_event(c), &std::free);
        if (!event)
            return false;
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            time = reinterpret_cast<xcb_property_notify_event_t*>(event.get())->time;
            return true;
        }
    }
}

}  // namespace

int runClipboardKeeper(int argc, char** argv) {
    // The program that started the keeper may have stopped waiting: its answer then goes
    // nowhere, harmlessly.
    std::signal(SIGPIPE, SIG_IGN);
    // Whatever folder the program was in (a disk being catalogued) can be unmounted.
    [[maybe_unused]] const int root = ::chdir("/");
    // The descriptor for the answer is the program's pipe, or, run by hand, nothing of ours.
    const bool answer = isPipe(kReadyFd);
    if (!answer)
        ::close(kReadyFd);
    closeOtherDescriptors();
    if (argc != 3 || argv[2][0] == '\0' || ::isatty(0))
        return usage();
    const std::string text = readAll(0);
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(argv[2], &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return usage();
    }
    if (text.empty()) {
        xcb_disconnect(c);
        return 0;
    }
    Keeper k{};
    k.c = c;
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t manager = atom(c, "CLIPBOARD_MANAGER");
    k.targets = atom(c, "TARGETS");
    k.multiple = atom(c, "MULTIPLE");
    k.timestamp = atom(c, "TIMESTAMP");
    k.atomPair = atom(c, "ATOM_PAIR");
    k.utf8String = atom(c, "UTF8_STRING");
    k.string = XCB_ATOM_STRING;
    k.utf8Targets = {k.utf8String, atom(c, "text/plain;charset=utf-8"), atom(c, "TEXT"),
                     atom(c, "text/plain")};
    k.offered = {k.targets, k.multiple, k.timestamp};
    k.offered.insert(k.offered.end(), k.utf8Targets.begin(), k.utf8Targets.end());
    k.offered.push_back(k.string);
    // COMPOUND_TEXT, which the program also offers, is refused: it has no line end but LF.
    // A clipboard manager has taken the text over from the program: nothing to keep.
    if (selectionOwner(c, manager) != XCB_WINDOW_NONE) {
        xcb_disconnect(c);
        return 0;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    k.window = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, k.window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    if (!serverTime(c, k.window, k.owned)) {
        xcb_disconnect(c);
        return 1;
    }
    xcb_set_selection_owner(c, k.window, clipboard, k.owned);
    if (selectionOwner(c, clipboard) != k.window) {
        xcb_disconnect(c);
        return 1;
    }
    if (answer) {
        [[maybe_unused]] const ssize_t told = ::write(kReadyFd, "1", 1);
        ::close(kReadyFd);
    }
    detach();
    k.utf8 = text;
    k.latin1 = latin1(text);
    // The largest property one request can set; a longer text is refused rather than cut.
    k.maxBytes = std::size_t{xcb_get_maximum_request_length(c)} * 4 - 64;

    int status = 0;
    for (;;) {
        Event event(xcb_wait_for_event(c), &std::free);
        if (!event) {
            status = 1;  // the connection is lost
            break;
        }
        const auto type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR)
            break;  // another program has taken the clipboard
        if (type == XCB_SELECTION_REQUEST)
            k.answer(*reinterpret_cast<xcb_selection_request_event_t*>(event.get()));
    }
    xcb_disconnect(c);
    return status;
}

}  // namespace vantor::app

#endif

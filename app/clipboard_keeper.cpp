// The X11 clipboard keeper, in plain XCB: a Qt process at its end neither forks nor keeps a
// selection, and the keeper must outlive it without a display toolkit of its own.
#include "app/clipboard_keeper.h"

#ifndef _WIN32  // Windows keeps the clipboard itself

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_path.h"

extern char** environ;

namespace vantor::app {

void keepClipboardAfterExit(const std::string& text, const std::string& display) {
    const std::string program = platform::programFilePath();
    if (text.empty() || program.empty())
        return;
    int fds[2], ready[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    // The text comes on the keeper's standard input; a byte on its standard output says that
    // it owns the clipboard.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string name = "vantor";
    std::string keeperSwitch = kKeeperSwitch;
    std::string shownDisplay = display;  // so that a look at the processes tells which
    char* argv[] = {name.data(), keeperSwitch.data(), shownDisplay.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    close(ready[1]);
    if (spawned == 0) {
        // A pipe that the keeper closes early ends the write, never the program.
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        std::signal(SIGPIPE, previous);
    }
    close(fds[1]);
    // The program ends once the keeper has the clipboard, so that no paste meets it ownerless;
    // a keeper that cannot start is not waited for long.
    if (spawned == 0) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 3000) > 0) {
            char byte;
            [[maybe_unused]] const ssize_t n = read(ready[0], &byte, 1);
        }
    }
    close(ready[0]);
}

namespace {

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
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            return text;
        text.append(buf, static_cast<std::size_t>(n));
    }
}

// Away from the program's terminal and session, with nothing to write to.
void detach() {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null < 0)
        return;
    for (int fd = 0; fd <= 2; ++fd)
        dup2(null, fd);
    if (null > 2)
        close(null);
}

}  // namespace

int runClipboardKeeper() {
    const std::string text = readAll(0);
    if (text.empty())
        return 0;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return 1;
    }
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t manager = atom(c, "CLIPBOARD_MANAGER");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const xcb_atom_t textAtom = atom(c, "TEXT");
    const xcb_atom_t mimeUtf8 = atom(c, "text/plain;charset=utf-8");
    const xcb_atom_t mimePlain = atom(c, "text/plain");
    // A clipboard manager has taken the text over from the program: nothing to keep.
    if (selectionOwner(c, manager) != XCB_WINDOW_NONE) {
        xcb_disconnect(c);
        return 0;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    if (selectionOwner(c, clipboard) != window) {
        xcb_disconnect(c);
        return 1;
    }
    [[maybe_unused]] const ssize_t told = write(1, "1", 1);
    detach();
    const std::vector<xcb_atom_t> offered = {targets, utf8, mimeUtf8, textAtom, mimePlain};
    // The largest property one request can set; a longer text is refused rather than cut.
    const std::size_t maxBytes = std::size_t{xcb_get_maximum_request_length(c)} * 4 - 64;

    int status = 0;
    for (;;) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_wait_for_event(c),
                                                                         &std::free);
        if (!event) {
            status = 1;  // the connection is lost
            break;
        }
        const auto type = event->response_type & 0x7F;
        if (type == XCB_SELECTION_CLEAR)
            break;  // another program has taken the clipboard
        if (type != XCB_SELECTION_REQUEST)
            continue;
        const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event.get());
        // Clients of an older convention name no property: the target stands for it.
        const xcb_atom_t property =
            request->property == XCB_ATOM_NONE ? request->target : request->property;
        bool served = false;
        if (request->selection == clipboard && request->target == targets) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(offered.size()),
                                offered.data());
            served = true;
        } else if (request->selection == clipboard && request->target != targets &&
                   std::find(offered.begin(), offered.end(), request->target) != offered.end() &&
                   text.size() <= maxBytes) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, utf8, 8,
                                static_cast<std::uint32_t>(text.size()), text.data());
            served = true;
        }
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = served ? property : xcb_atom_t{XCB_ATOM_NONE};
        xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return status;
}

}  // namespace vantor::app

#endif

// outside_probe: times a program from outside its process, as the X server sees it. It starts
// COMMAND, reports in milliseconds from the fork when the command's first top-level window is
// mapped and when its first pixels are painted, then plays the steps given, in order, and ends
// the command by its process id.
//
//   outside_probe [--timeout MS] [--step STEP]... -- COMMAND [ARG...]
//   outside_probe --exit -- COMMAND [ARG...]
//
// Steps, played once the window is painted (window coordinates are the first window's):
//   sleep=MS             let MS milliseconds pass
//   idle=MS              until the command's processor time has not grown for MS milliseconds;
//                        prints when that quiet began, from the fork
//   click=X,Y            a click of the first button at X,Y, through XTest
//   keys=ctrl+a          one chord: modifiers (ctrl, shift, alt) and one key, by its X name
//   type=TEXT            printable ASCII, one key after the other
//   wait-file=PATH:TEXT  until the file PATH holds TEXT
//   mark                 the zero of the timings that follow
//   clipboard            until the CLIPBOARD selection changes owner (XFixes); prints its time
//   dialog               until another top-level window is mapped, tooltips and menus aside
//   clipboard-lines      reads the clipboard's text and prints its number of lines
//
// "Painted" is the first DAMAGE report on the window after which its content differs from the
// root's background, sampled before the start: a window whose background is None shows what
// lay beneath it until the program draws. --exit waits for the command to end instead, with its
// standard output on /dev/null, and needs no display. Prints "NAME MS" lines, and last the
// command's peak resident memory ("peak_kib"); exits with 1 when a step times out or the command
// ends too early, and under --exit with the command's own status (1 when a signal ended it).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point started;

double msSince(Clock::time_point from, Clock::time_point to = Clock::now()) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "outside_probe: %s\n", why.c_str());
    std::exit(1);
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> owned(T* p) {
    return Reply<T>(p, &std::free);
}

pid_t child = -1;
bool childEnded = false;
rusage childUsage{};

pid_t start(char** argv) {
    started = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork failed");
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, 1);
        execvp(argv[0], argv);
        std::fprintf(stderr, "outside_probe: cannot run %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    return pid;
}

bool reapChild(int options) {
    if (childEnded)
        return true;
    int status = 0;
    if (wait4(child, &status, options, &childUsage) == child)
        childEnded = true;
    return childEnded;
}

// SIGTERM first, as a session's end would; a program that does not end in 2 s is killed.
void endChild() {
    if (child < 0 || reapChild(WNOHANG))
        return;
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && !reapChild(WNOHANG); ++i)
        usleep(10'000);
    if (!childEnded) {
        kill(child, SIGKILL);
        reapChild(0);
    }
}

class Probe {
  public:
    explicit Probe(int timeoutMs) : timeoutMs_(timeoutMs) {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_))
            fail("cannot open the display");
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&it);
        screen_ = it.data;
        root_ = screen_->root;
        need(&xcb_damage_id, "DAMAGE");
        need(&xcb_xfixes_id, "XFIXES");
        need(&xcb_test_id, "XTEST");
        damageEvent_ = xcb_get_extension_data(c_, &xcb_damage_id)->first_event;
        fixesEvent_ = xcb_get_extension_data(c_, &xcb_xfixes_id)->first_event;
        free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr));

        clipboard_ = atom("CLIPBOARD");
        utf8_ = atom("UTF8_STRING");
        incr_ = atom("INCR");
        property_ = atom("OUTSIDE_PROBE");
        // Our own window receives the clipboard's text.
        own_ = xcb_generate_id(c_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, own_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &mask);
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &rootMask);
        xcb_xfixes_select_selection_input(c_, root_, clipboard_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        background_ = pixelAt(root_, screen_->width_in_pixels / 2, screen_->height_in_pixels / 2);
        xcb_flush(c_);
    }
    ~Probe() {
        // A program that ends owning the clipboard may leave a keeper serving it: taking the
        // clipboard ends it.
        if (clipboardTaken_) {
            xcb_set_selection_owner(c_, own_, clipboard_, XCB_CURRENT_TIME);
            free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        }
        xcb_disconnect(c_);
    }

    void waitForPaint() {
        pump([this] { return painted_.has_value(); }, "the first paint");
        std::printf("mapped %.1f\npainted %.1f\n", msSince(started, *mapped_),
                    msSince(started, *painted_));
    }

    void play(const std::string& step) {
        const std::size_t eq = step.find('=');
        const std::string name = step.substr(0, eq);
        const std::string arg = eq == std::string::npos ? "" : step.substr(eq + 1);
        if (name == "sleep") {
            const Clock::time_point end =
                Clock::now() + std::chrono::milliseconds(std::atoi(arg.c_str()));
            pump([end] { return Clock::now() >= end; }, step);
        } else if (name == "idle") {
            const auto quiet = std::chrono::milliseconds(std::atoi(arg.c_str()));
            long last = cpuTicks();
            Clock::time_point since = Clock::now();
            pump(
                [&] {
                    const long now = cpuTicks();
                    if (now != last) {
                        last = now;
                        since = Clock::now();
                    }
                    return Clock::now() - since >= quiet;
                },
                step);
            std::printf("idle %.1f\n", msSince(started, since));
        } else if (name == "click") {
            int x = 0, y = 0;
            if (std::sscanf(arg.c_str(), "%d,%d", &x, &y) != 2)
                fail("click wants X,Y: " + step);
            click(x, y);
        } else if (name == "keys") {
            chord(arg);
        } else if (name == "type") {
            for (char ch : arg)
                chord(std::string(1, ch));
        } else if (name == "wait-file") {
            const std::size_t colon = arg.rfind(':');
            if (colon == std::string::npos)
                fail("wait-file wants PATH:TEXT: " + step);
            const std::string path = arg.substr(0, colon), text = arg.substr(colon + 1);
            pump([&] { return fileHolds(path, text); }, step);
        } else if (name == "mark") {
            mark_ = Clock::now();
        } else if (name == "clipboard") {
            clipboardAt_.reset();
            pump([this] { return clipboardAt_.has_value(); }, step);
            std::printf("clipboard %.1f\n", msSince(mark_, *clipboardAt_));
        } else if (name == "dialog") {
            dialogAt_.reset();
            pump([this] { return dialogAt_.has_value(); }, step);
            std::printf("dialog %.1f\n", msSince(mark_, *dialogAt_));
        } else if (name == "clipboard-lines") {
            std::printf("lines %zu\n", clipboardLines());
        } else {
            fail("unknown step: " + step);
        }
        std::fflush(stdout);
    }

  private:
    void need(xcb_extension_t* ext, const char* name) {
        if (!xcb_get_extension_data(c_, ext)->present)
            fail(std::string("the display has no ") + name + " extension");
    }

    xcb_atom_t atom(const char* name) {
        auto r = owned(xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::optional<uint32_t> pixelAt(xcb_drawable_t d, int x, int y) {
        auto r = owned(xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, d, static_cast<int16_t>(x),
                          static_cast<int16_t>(y), 1, 1, ~0u),
            nullptr));
        if (!r || xcb_get_image_data_length(r.get()) < 4)
            return std::nullopt;
        uint32_t p = 0;
        std::memcpy(&p, xcb_get_image_data(r.get()), 4);
        return p;
    }

    // Whether the window shows anything but the root's background. A window that is gone
    // already (a program that ends at its first paint) counts as drawn: its DAMAGE came first.
    bool drawn(xcb_window_t w) {
        auto g = owned(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr));
        if (!g)
            return true;
        auto r = owned(xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u),
            nullptr));
        if (!r)
            return true;
        if (!background_ || g->depth < 24)
            return true;
        const uint8_t* data = xcb_get_image_data(r.get());
        const int n = xcb_get_image_data_length(r.get()) / 4;
        for (int i = 0; i < n; ++i) {
            uint32_t p = 0;
            std::memcpy(&p, data + 4 * i, 4);
            if ((p & 0xffffff) != (*background_ & 0xffffff))
                return true;
        }
        return false;
    }

    // The user and system time of all the command's threads, in clock ticks.
    static long cpuTicks() {
        std::ifstream f("/proc/" + std::to_string(child) + "/stat");
        const std::string stat((std::istreambuf_iterator<char>(f)),
                               std::istreambuf_iterator<char>());
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            return -1;
        // After the name: state, then 10 fields up to utime and stime (fields 14 and 15).
        std::size_t at = end + 2;
        long ticks = 0;
        for (int field = 3; field <= 15; ++field) {
            const std::size_t next = stat.find(' ', at);
            if (field >= 14)
                ticks += std::atol(stat.c_str() + at);
            at = next + 1;
        }
        return ticks;
    }

    static bool fileHolds(const std::string& path, const std::string& text) {
        std::ifstream f(path);
        const std::string content((std::istreambuf_iterator<char>(f)),
                                  std::istreambuf_iterator<char>());
        return content.find(text) != std::string::npos;
    }

    template <typename Done>
    void pump(Done done, const std::string& what) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
        pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
        while (true) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                handle(e, Clock::now());
                free(e);
            }
            if (xcb_connection_has_error(c_))
                fail("the display connection broke");
            if (done())
                return;
            if (reapChild(WNOHANG))
                fail("the command ended before " + what);
            if (Clock::now() > deadline)
                fail("timed out waiting for " + what);
            xcb_flush(c_);
            poll(&p, 1, 2);
        }
    }

    void handle(xcb_generic_event_t* e, Clock::time_point at) {
        const uint8_t type = e->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (ev->parent == root_ && !ev->override_redirect) {
                const xcb_damage_damage_t d = xcb_generate_id(c_);
                xcb_damage_create(c_, d, ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
            if (ev->event != root_ || ev->override_redirect)
                return;
            if (!mapped_) {
                mapped_ = at;
                window_ = ev->window;
            } else if (ev->window != window_ && !dialogAt_) {
                dialogAt_ = at;
            }
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
            // Reports come again only once the damage is taken away.
            xcb_damage_subtract(c_, ev->damage, XCB_NONE, XCB_NONE);
            if (!painted_ && mapped_ && ev->drawable == window_ && drawn(window_))
                painted_ = at;
        } else if (type == fixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(e);
            if (ev->selection == clipboard_ && ev->owner != XCB_NONE && ev->owner != own_) {
                clipboardTaken_ = true;
                if (!clipboardAt_)
                    clipboardAt_ = at;
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_selection_notify_event_t*>(e);
            if (ev->requestor == own_)
                converted_ = ev->property;
        } else if (type == XCB_PROPERTY_NOTIFY) {
            auto* ev = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if (ev->window == own_ && ev->atom == property_ && ev->state == XCB_PROPERTY_NEW_VALUE)
                newValue_ = true;
        }
    }

    xcb_window_t window() {
        if (!window_)
            fail("no window yet");
        return window_;
    }

    void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0) {
        xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, root_, x, y, 0);
    }

    void click(int x, int y) {
        auto r = owned(xcb_translate_coordinates_reply(
            c_,
            xcb_translate_coordinates(c_, window(), root_, static_cast<int16_t>(x),
                                      static_cast<int16_t>(y)),
            nullptr));
        if (!r)
            fail("cannot place the click");
        fake(XCB_MOTION_NOTIFY, 0, r->dst_x, r->dst_y);
        fake(XCB_BUTTON_PRESS, 1);
        fake(XCB_BUTTON_RELEASE, 1);
        xcb_flush(c_);
    }

    // The key code that gives `keysym`, and whether Shift is needed for it.
    std::pair<xcb_keycode_t, bool> keycode(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        if (!keymap_) {
            keymap_ = owned(xcb_get_keyboard_mapping_reply(
                c_,
                xcb_get_keyboard_mapping(
                    c_, setup->min_keycode,
                    static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
                nullptr));
        }
        if (!keymap_)
            fail("cannot read the keyboard mapping");
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(keymap_.get());
        const int per = keymap_->keysyms_per_keycode;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        for (int column = 0; column < std::min(per, 2); ++column) {
            for (int k = 0; k < count; ++k) {
                if (syms[k * per + column] == keysym)
                    return {static_cast<xcb_keycode_t>(setup->min_keycode + k), column == 1};
            }
        }
        fail("no key gives the keysym " + std::to_string(keysym));
    }

    static xcb_keysym_t keysymNamed(const std::string& name) {
        static const struct {
            const char* name;
            xcb_keysym_t sym;
        } kNames[] = {{"ctrl", 0xffe3},   {"shift", 0xffe1}, {"alt", 0xffe9},  {"Return", 0xff0d},
                      {"Escape", 0xff1b}, {"Tab", 0xff09},   {"Down", 0xff54}, {"Up", 0xff52},
                      {"F5", 0xffc2},     {"space", 0x20}};
        for (const auto& k : kNames) {
            if (name == k.name)
                return k.sym;
        }
        if (name.size() == 1 && name[0] > 0x20 && name[0] < 0x7f)
            return static_cast<unsigned char>(name[0]);
        fail("unknown key: " + name);
    }

    void chord(const std::string& keys) {
        std::vector<std::pair<xcb_keycode_t, bool>> pressed;
        std::size_t from = 0;
        // A lone "+" is the key itself.
        while (from < keys.size()) {
            std::size_t plus = keys.find('+', from + 1);
            if (plus == std::string::npos)
                plus = keys.size();
            pressed.push_back(keycode(keysymNamed(keys.substr(from, plus - from))));
            from = plus + 1;
        }
        const xcb_keycode_t shift = keycode(0xffe1).first;
        for (const auto& [code, shifted] : pressed) {
            if (shifted)
                fake(XCB_KEY_PRESS, shift);
            fake(XCB_KEY_PRESS, code);
        }
        for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) {
            fake(XCB_KEY_RELEASE, it->first);
            if (it->second)
                fake(XCB_KEY_RELEASE, shift);
        }
        xcb_flush(c_);
    }

    // The clipboard's text as UTF-8, in one piece or in INCR chunks.
    std::size_t clipboardLines() {
        converted_.reset();
        xcb_convert_selection(c_, own_, clipboard_, utf8_, property_, XCB_CURRENT_TIME);
        pump([this] { return converted_.has_value(); }, "the clipboard's text");
        if (*converted_ == XCB_NONE)
            fail("the clipboard's owner gave no text");
        std::string text;
        bool incremental = false;
        while (true) {
            newValue_ = false;
            auto r = owned(xcb_get_property_reply(
                c_, xcb_get_property(c_, 1, own_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, ~0u / 4),
                nullptr));
            if (!r)
                fail("cannot read the clipboard's text");
            if (r->type == incr_) {
                incremental = true;
            } else {
                const int n = xcb_get_property_value_length(r.get());
                text.append(static_cast<const char*>(xcb_get_property_value(r.get())),
                            static_cast<std::size_t>(n));
                if (!incremental || n == 0)
                    break;
            }
            xcb_flush(c_);
            pump([this] { return newValue_; }, "the clipboard's next part");
        }
        std::size_t lines = 0;
        for (char ch : text)
            lines += ch == '\n';
        return lines + (!text.empty() && text.back() != '\n');
    }

    int timeoutMs_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t root_ = 0, own_ = 0, window_ = 0;
    uint8_t damageEvent_ = 0, fixesEvent_ = 0;
    xcb_atom_t clipboard_ = 0, utf8_ = 0, incr_ = 0, property_ = 0;
    std::optional<uint32_t> background_;
    Reply<xcb_get_keyboard_mapping_reply_t> keymap_{nullptr, &std::free};
    std::optional<Clock::time_point> mapped_, painted_, clipboardAt_, dialogAt_;
    std::optional<xcb_atom_t> converted_;
    bool newValue_ = false;
    bool clipboardTaken_ = false;
    Clock::time_point mark_ = Clock::now();
};

}  // namespace

int main(int argc, char** argv) {
    int timeoutMs = 60'000;
    bool exitOnly = false;
    std::vector<std::string> steps;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc)
            timeoutMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc)
            steps.emplace_back(argv[++i]);
        else if (std::strcmp(argv[i], "--exit") == 0)
            exitOnly = true;
        else
            i = argc;
    }
    if (i + 1 >= argc) {
        std::fputs(
            "usage: outside_probe [--timeout MS] [--step STEP]... -- COMMAND [ARG...]\n"
            "       outside_probe --exit -- COMMAND [ARG...]\n",
            stderr);
        return 2;
    }
    char** command = argv + i + 1;
    if (exitOnly) {
        child = start(command);
        int status = 0;
        wait4(child, &status, 0, &childUsage);
        std::printf("exit %.1f\npeak_kib %ld\n", msSince(started), childUsage.ru_maxrss);
        // The command's own status, for the caller to judge (the lister's 3 is a cut list).
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    }
    // A step that fails ends the command too.
    std::atexit(endChild);
    Probe probe(timeoutMs);
    child = start(command);
    probe.waitForPaint();
    for (const std::string& step : steps)
        probe.play(step);
    endChild();
    std::printf("peak_kib %ld\n", childUsage.ru_maxrss);
    return 0;
}

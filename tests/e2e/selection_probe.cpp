// Asks the owner of the X clipboard for its text the way other programs do, for the end-to-end
// tests: one target, or several at once through MULTIPLE.
//   selection_probe TARGET            the property's bytes, or status 1 when refused
//   selection_probe MULTIPLE T1 T2... one line per target: its size in bytes, or "refusé"
// Values of 32 bits (TIMESTAMP, TARGETS) come as decimal numbers, one a line.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// xcb allocates replies and events with malloc and leaves them to the caller, hence free as the
// deleter. The deleter is a plain function pointer, so each construction has to pass &std::free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 for only_if_exists makes the server create a name it does not know yet; XCB_ATOM_NONE
// comes back only when the request itself fails.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads up to 1 << 24 units of 4 bytes, that is 64 MiB, and has the server delete the property
// once it is read to its end. format becomes 0 when there is no reply or no such property.
std::string property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t p, int& format) {
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(
            c, xcb_get_property(c, 1, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24), nullptr),
        &std::free);
    format = r ? r->format : 0;
    if (!r)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(r.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

void print(const std::string& bytes, int format) {
    if (format == 32) {
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            std::uint32_t v;
            // The string's bytes need not be aligned for a 32-bit integer, so they are copied out.
            std::memcpy(&v, bytes.data() + i, 4);
            std::printf("%u\n", v);
        }
    } else {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 2;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Never mapped: the window is only there to hold the properties and receive the owner's
    // answer.
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t target = atom(c, argv[1]);
    const xcb_atom_t into = atom(c, "VANTOR_SONDE");
    // Target and property alternate: MULTIPLE T1 T2 gives T1, VANTOR_SONDE_2, T2, VANTOR_SONDE_3.
    // Each target needs its own property, or one answer would overwrite another.
    std::vector<xcb_atom_t> pairs;
    if (std::strcmp(argv[1], "MULTIPLE") == 0) {
        for (int i = 2; i < argc; ++i) {
            pairs.push_back(atom(c, argv[i]));
            pairs.push_back(atom(c, ("VANTOR_SONDE_" + std::to_string(i)).c_str()));
        }
        // Must come before the conversion request, because the owner reads the list of pairs from
        // this property.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, into, atom(c, "ATOM_PAIR"), 32,
                            static_cast<std::uint32_t>(pairs.size()), pairs.data());
    }
    xcb_convert_selection(c, w, clipboard, target, into, XCB_CURRENT_TIME);
    // Without the flush the request could stay in xcb's buffer while the loop below waits for its
    // answer.
    xcb_flush(c);
    int status = 1;
    for (;;) {
        Reply<xcb_generic_event_t> e(xcb_wait_for_event(c), &std::free);
        if (!e)
            break;
        // The owner answers through SendEvent, which sets the top bit of the type; the mask
        // removes it before comparing.
        if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
            continue;
        const auto* n = reinterpret_cast<xcb_selection_notify_event_t*>(e.get());
        if (n->property == XCB_ATOM_NONE)
            break;
        int format = 0;
        const std::string bytes = property(c, w, into, format);
        if (pairs.empty()) {
            print(bytes, format);
        } else {
            // The owner puts None in place of the property of each target it refuses, so the pairs
            // are read back. A pair takes 8 bytes, the property in the last 4: i = 8 is the second
            // pair, named by argv[3].
            for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
                xcb_atom_t p;
                std::memcpy(&p, bytes.data() + i + 4, 4);
                const char* name = argv[2 + i / 8];
                if (p == XCB_ATOM_NONE) {
                    std::printf("%s: refusé\n", name);
                } else {
                    int f = 0;
                    std::printf("%s: %zu\n", name, property(c, w, p, f).size());
                }
            }
        }
        // Refusals of single targets inside MULTIPLE still end with status 0.
        status = 0;
        break;
    }
    xcb_disconnect(c);
    return status;
}

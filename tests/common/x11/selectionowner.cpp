// Another X client on the test screen that owns the clipboard and the
// selection, written against the X protocol itself so that it can misbehave
// as real programs do:
//   selectionowner silent TEXT    takes both and never answers a request;
//   selectionowner gives-up TEXT  answers every request until its input
//                                 says "arm", then answers the next list of
//                                 targets and gives both up at once;
//   selectionowner exits TEXT     the same, but ends at once instead, as a
//                                 copy program that serves one request does;
//   selectionowner parts TEXT     answers the list of targets, and a request
//                                 for the text by announcing it in parts
//                                 (INCR) and then sending none.
// It prints "owned" once both are its own, "armed" after "arm", and "gone"
// once it gave them up; it ends when its standard input does.
#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "silent") && std::strcmp(argv[1], "gives-up") &&
                      std::strcmp(argv[1], "exits") && std::strcmp(argv[1], "parts"))) {
        std::fprintf(stderr, "usage: selectionowner silent|gives-up|exits|parts TEXT\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string text = argv[2];
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "selectionowner: no X server\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(connection, "CLIPBOARD");
    const xcb_atom_t targets = atom(connection, "TARGETS");
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t textAtom = atom(connection, "TEXT");
    const xcb_atom_t incr = atom(connection, "INCR");
    const xcb_atom_t selections[] = {clipboard, XCB_ATOM_PRIMARY};
    for (const xcb_atom_t selection : selections)
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
    for (const xcb_atom_t selection : selections) {
        xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection), nullptr);
        const bool mine = owner && owner->owner == window;
        std::free(owner);
        if (!mine) {
            std::fprintf(stderr, "selectionowner: the selection is not mine\n");
            return 1;
        }
    }
    say("owned");

    bool armed = false;
    std::string input;
    pollfd fds[2] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const bool request = (event->response_type & 0x7f) == XCB_SELECTION_REQUEST;
            if (!request || mode == "silent") {
                std::free(event);
                continue;
            }
            const auto *asked = reinterpret_cast<xcb_selection_request_event_t *>(event);
            xcb_selection_notify_event_t answer = {};
            answer.response_type = XCB_SELECTION_NOTIFY;
            answer.time = asked->time;
            answer.requestor = asked->requestor;
            answer.selection = asked->selection;
            answer.target = asked->target;
            answer.property = asked->property ? asked->property : asked->target;
            bool lastAnswer = false;
            if (asked->target == targets) {
                const xcb_atom_t offered[] = {targets, utf8, XCB_ATOM_STRING, textAtom};
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, asked->requestor,
                                    answer.property, XCB_ATOM_ATOM, 32, 4, offered);
                lastAnswer = armed;
            } else if (mode == "parts" &&
                       (asked->target == utf8 || asked->target == XCB_ATOM_STRING)) {
                const uint32_t size = uint32_t(text.size());
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, asked->requestor,
                                    answer.property, incr, 32, 1, &size);
            } else if (asked->target == utf8 || asked->target == XCB_ATOM_STRING ||
                       asked->target == textAtom) {
                xcb_change_property(
                    connection, XCB_PROP_MODE_REPLACE, asked->requestor, answer.property,
                    asked->target == textAtom ? utf8 : asked->target, 8, text.size(), text.data());
            } else {
                answer.property = XCB_ATOM_NONE;
            }
            xcb_send_event(connection, 0, asked->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&answer));
            std::free(event);
            if (lastAnswer) {
                // Straight after the answer, in the same write: the asker
                // finds nobody when it comes back for the data.
                if (mode == "exits") {
                    // As the server does when a client ends, but in the
                    // order of its requests, so that the end is never late.
                    xcb_destroy_window(connection, window);
                    xcb_flush(connection);
                    xcb_disconnect(connection);
                    say("gone");
                    return 0;
                }
                for (const xcb_atom_t selection : selections)
                    xcb_set_selection_owner(connection, XCB_NONE, selection, XCB_CURRENT_TIME);
                armed = false;
                xcb_flush(connection);
                say("gone");
            }
        }
        xcb_flush(connection);
        if (xcb_connection_has_error(connection))
            return 1;
        if (poll(fds, 2, -1) < 0)
            return 1;
        if (fds[1].revents & (POLLIN | POLLHUP)) {
            char buffer[256];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0)
                break;
            input.append(buffer, size_t(got));
            for (std::string::size_type end; (end = input.find('\n')) != std::string::npos;) {
                if (input.compare(0, end, "arm") == 0) {
                    armed = true;
                    say("armed");
                }
                input.erase(0, end + 1);
            }
        }
    }
    xcb_disconnect(connection);
    return 0;
}

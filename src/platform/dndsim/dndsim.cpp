// dndsim -t DELAY X1 Y1 X2 Y2: presses the left button at the start point,
// moves the pointer to the end point in small steps so that the toolkit sees
// the drag start and each target on the way, waits DELAY milliseconds and
// releases. Coordinates are global screen pixels. Exits 0 when done, 2
// without a display, 1 on a wrong command line.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void moveTo(Display *display, int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XFlush(display);
}

bool readInt(const char *text, int &value)
{
    char *end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (!text[0] || *end || number < -1000000 || number > 1000000)
        return false;
    value = int(number);
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: dndsim -t DELAY X1 Y1 X2 Y2\n");
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    int values[5] = {};
    if (argc != 7 || std::strcmp(argv[1], "-t") != 0)
        return usage();
    for (int i = 0; i < 5; ++i) {
        if (!readInt(argv[i + 2], values[i]))
            return usage();
    }
    const int delay = values[0] < 0 ? 0 : values[0];
    const int x1 = values[1], y1 = values[2], x2 = values[3], y2 = values[4];

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "dndsim: cannot open the display\n");
        return 2;
    }
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        std::fprintf(stderr, "dndsim: the X server has no test extension\n");
        XCloseDisplay(display);
        return 2;
    }

    moveTo(display, x1, y1);
    pause(50);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XFlush(display);
    pause(50);
    // Past the toolkit's drag distance along the way, then a rest: a drag
    // that asks its application first starts only when the answer came.
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int distance = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    const int steps = distance / 4 > 8 ? distance / 4 : 8;
    for (int i = 1; i <= 4; ++i) {
        moveTo(display, x1 + dx * i / steps, y1 + dy * i / steps);
        pause(20);
    }
    pause(300);
    for (int i = 5; i <= steps; ++i) {
        moveTo(display, x1 + dx * i / steps, y1 + dy * i / steps);
        pause(10);
    }
    // Small moves at the end point keep the drag target asking while the
    // release waits.
    const int rest = delay > 200 ? delay : 200;
    for (int waited = 0; waited < rest; waited += 50) {
        moveTo(display, x2 + (waited / 50) % 2, y2);
        pause(50);
    }
    moveTo(display, x2, y2);
    pause(20);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    pause(50);
    XCloseDisplay(display);
    return 0;
}

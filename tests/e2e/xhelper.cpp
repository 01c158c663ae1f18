// What xdotool does not do for the end-to-end tests:
//   zelmor_xhelper close <window>       ask a window to close (WM_DELETE_WINDOW),
//                                       as a window manager's close button does
//   zelmor_xhelper shot <window> <png>  save what the window shows as PNG
//   zelmor_xhelper frameshot <window> <png>
//                                       the same with the window manager's
//                                       frame (title bar, borders)
//   zelmor_xhelper frame <window>       print "x y width height" of the frame
//                                       (the window itself without a window
//                                       manager), then the window's own
//                                       "width height"
//   zelmor_xhelper workarea             print "x y width height" of the work
//                                       area (_NET_WORKAREA, else the screen)
// <window> is an X window id, decimal or 0x-hex (as xdotool prints it).

#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct CloseDisplay
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};
struct DestroyImage
{
    void operator()(XImage *image) const { XDestroyImage(image); }
};

int usage()
{
    std::fprintf(stderr, "usage: zelmor_xhelper close <window> | shot <window> <file.png> | "
                         "frameshot <window> <file.png> | frame <window> | workarea\n");
    return 2;
}

int closeWindow(Display *display, Window window)
{
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return 1;
    XSync(display, False);
    return 0;
}

// The window's ancestor just below the root: the frame a reparenting
// window manager put around it, or the window itself.
Window frameOf(Display *display, Window window)
{
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

int frame(Display *display, Window window)
{
    const Window outer = frameOf(display, window);
    XWindowAttributes frameAttributes, ownAttributes;
    if (!XGetWindowAttributes(display, outer, &frameAttributes)
        || !XGetWindowAttributes(display, window, &ownAttributes))
        return 1;
    std::printf("%d %d %d %d %d %d\n", frameAttributes.x, frameAttributes.y,
                frameAttributes.width + 2 * frameAttributes.border_width,
                frameAttributes.height + 2 * frameAttributes.border_width, ownAttributes.width,
                ownAttributes.height);
    return 0;
}

int workarea(Display *display)
{
    const Window root = DefaultRootWindow(display);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, root, XInternAtom(display, "_NET_WORKAREA", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && format == 32 && count >= 4) {
        const auto *area = reinterpret_cast<const long *>(data);
        std::printf("%ld %ld %ld %ld\n", area[0], area[1], area[2], area[3]);
        XFree(data);
        return 0;
    }
    if (data)
        XFree(data);
    const int screen = DefaultScreen(display);
    std::printf("0 0 %d %d\n", DisplayWidth(display, screen), DisplayHeight(display, screen));
    return 0;
}

int shot(Display *display, Window window, const char *file)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    std::unique_ptr<XImage, DestroyImage> ximage(
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap));
    if (!ximage || ximage->bits_per_pixel != 32) {
        std::fprintf(stderr, "zelmor_xhelper: cannot read a 32-bit image of the window\n");
        return 1;
    }
    QImage image(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(ximage.get(), x, y);
            line[x] = qRgb(int((pixel & ximage->red_mask) >> 16),
                           int((pixel & ximage->green_mask) >> 8), int(pixel & ximage->blue_mask));
        }
    }
    return image.save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "zelmor_xhelper: cannot open the display\n");
        return 1;
    }
    if (std::strcmp(argv[1], "workarea") == 0 && argc == 2)
        return workarea(display.get());
    if (argc < 3)
        return usage();
    const Window window = std::strtoul(argv[2], nullptr, 0);
    if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        return closeWindow(display.get(), window);
    if (std::strcmp(argv[1], "shot") == 0 && argc == 4)
        return shot(display.get(), window, argv[3]);
    if (std::strcmp(argv[1], "frameshot") == 0 && argc == 4)
        return shot(display.get(), frameOf(display.get(), window), argv[3]);
    if (std::strcmp(argv[1], "frame") == 0 && argc == 3)
        return frame(display.get(), window);
    return usage();
}

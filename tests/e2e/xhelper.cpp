// What xdotool does not do for the end-to-end tests:
//   zelmor_xhelper close <window>       ask a window to close (WM_DELETE_WINDOW),
//                                       as a window manager's close button does
//   zelmor_xhelper shot <window> <png>  save what the window shows as PNG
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
    std::fprintf(stderr, "usage: zelmor_xhelper close <window> | shot <window> <file.png>\n");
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
            line[x] = qRgb(int((pixel & ximage->red_mask) >> 16), int((pixel & ximage->green_mask) >> 8),
                           int(pixel & ximage->blue_mask));
        }
    }
    return image.save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return usage();
    std::unique_ptr<Display, CloseDisplay> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "zelmor_xhelper: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        return closeWindow(display.get(), window);
    if (std::strcmp(argv[1], "shot") == 0 && argc == 4)
        return shot(display.get(), window, argv[3]);
    return usage();
}

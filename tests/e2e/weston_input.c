/* A weston module for the end-to-end tests: a seat with a keyboard and a
 * pointer, driven by lines written to the FIFO that ZELMOR_WESTON_INPUT
 * names, as a user's devices would drive it (weston's headless backend has
 * no input devices of its own). Load it with weston --modules=<this .so>;
 * the keyboard's layout is weston.ini's [keyboard] keymap_layout.
 *   key CODE...   presses the evdev key codes in order, then releases them
 *                 in reverse: a chord ("key 56 38" is Alt+L)
 *   press CODE... the first half of key: the keys stay down (a user
 *                 holding Alt until the menu shows)
 *   release CODE... the second half
 *   move X Y      moves the pointer to X, Y in the output's coordinates
 *   click         presses and releases the left button
 *   doubleclick   two clicks with one timestamp: a double click however
 *                 late the client reads them
 * A line it cannot do is written to weston's log and dropped. */
#include <libweston/libweston.h>
#include <weston.h>

#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* libweston's entry points for input backends: exported by the library,
 * but their header is not installed. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec,
                      const char *seat_name);
void weston_seat_release(struct weston_seat *seat);
int weston_seat_init_pointer(struct weston_seat *seat);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void notify_motion_absolute(struct weston_seat *seat, const struct timespec *time, double x,
                            double y);
void notify_button(struct weston_seat *seat, const struct timespec *time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat *seat);

enum { MaxChord = 8 };

struct input
{
    struct weston_seat seat;
    int fd;
    struct wl_event_source *source;
    struct wl_listener destroy;
    char line[512];
    size_t used;
    bool overlong; /* dropping the rest of a line longer than the buffer */
};

static bool parseChord(const char *text, uint32_t *keys, int *count)
{
    *count = 0;
    for (;;) {
        char *end;
        errno = 0;
        long code = strtol(text, &end, 10);
        if (end == text)
            break;
        if (errno || code <= 0 || code > KEY_MAX || *count == MaxChord)
            return false;
        keys[(*count)++] = (uint32_t)code;
        text = end;
    }
    while (*text == ' ')
        ++text;
    return *count > 0 && *text == '\0';
}

static void press(struct input *in, const struct timespec *time, const uint32_t *keys, int count)
{
    for (int i = 0; i < count; ++i)
        notify_key(&in->seat, time, keys[i], WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
}

/* In reverse: the modifiers are still down when the key goes up. */
static void release(struct input *in, const struct timespec *time, const uint32_t *keys, int count)
{
    for (int i = count - 1; i >= 0; --i)
        notify_key(&in->seat, time, keys[i], WL_KEYBOARD_KEY_STATE_RELEASED,
                   STATE_UPDATE_AUTOMATIC);
}

static void click(struct input *in, const struct timespec *time)
{
    notify_button(&in->seat, time, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    notify_pointer_frame(&in->seat);
    notify_button(&in->seat, time, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    notify_pointer_frame(&in->seat);
}

static void run(struct input *in, const char *line)
{
    struct timespec now;
    weston_compositor_get_time(&now);
    uint32_t keys[MaxChord];
    int count;
    double x, y;
    char rest;
    if (strncmp(line, "key ", 4) == 0 && parseChord(line + 4, keys, &count)) {
        press(in, &now, keys, count);
        release(in, &now, keys, count);
    } else if (strncmp(line, "press ", 6) == 0 && parseChord(line + 6, keys, &count)) {
        press(in, &now, keys, count);
    } else if (strncmp(line, "release ", 8) == 0 && parseChord(line + 8, keys, &count)) {
        release(in, &now, keys, count);
    } else if (sscanf(line, "move %lf %lf %c", &x, &y, &rest) == 2) {
        notify_motion_absolute(&in->seat, &now, x, y);
        notify_pointer_frame(&in->seat);
    } else if (strcmp(line, "click") == 0) {
        click(in, &now);
    } else if (strcmp(line, "doubleclick") == 0) {
        /* Clients judge a double click by the events' times, not by when
         * they read them: one time for both is a double click even when the
         * client is slow to read. */
        click(in, &now);
        click(in, &now);
    } else {
        weston_log("weston-input: cannot do '%s'\n", line);
    }
}

/* Complete lines are run; a partial one waits for the rest. */
static int readable(int fd, uint32_t mask, void *data)
{
    struct input *in = data;
    (void)mask;
    for (;;) {
        ssize_t got = read(fd, in->line + in->used, sizeof in->line - 1 - in->used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return 0; /* all read (EAGAIN); the FIFO is open for writing too */
        in->used += (size_t)got;
        char *newline;
        while ((newline = memchr(in->line, '\n', in->used)) != NULL) {
            *newline = '\0';
            if (in->overlong)
                in->overlong = false;
            else
                run(in, in->line);
            size_t rest = in->used - (size_t)(newline + 1 - in->line);
            memmove(in->line, newline + 1, rest);
            in->used = rest;
        }
        if (in->used == sizeof in->line - 1) {
            if (!in->overlong)
                weston_log("weston-input: a line longer than %zu bytes dropped\n", in->used);
            in->overlong = true;
            in->used = 0;
        }
    }
}

static void destroyed(struct wl_listener *listener, void *data)
{
    struct input *in = wl_container_of(listener, in, destroy);
    (void)data;
    wl_event_source_remove(in->source);
    close(in->fd);
    weston_seat_release(&in->seat);
    free(in);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    (void)argc;
    (void)argv;
    const char *path = getenv("ZELMOR_WESTON_INPUT");
    if (!path) {
        weston_log("weston-input: ZELMOR_WESTON_INPUT names no FIFO\n");
        return -1;
    }
    struct input *in = calloc(1, sizeof *in);
    if (!in)
        return -1;
    /* Open for writing too: with no writer left a FIFO reports its end, and
     * would then be readable for ever; the test's writes come one by one. */
    in->fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (in->fd < 0) {
        weston_log("weston-input: %s: %s\n", path, strerror(errno));
        free(in);
        return -1;
    }
    in->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), in->fd,
                                      WL_EVENT_READABLE, readable, in);
    if (!in->source) {
        close(in->fd);
        free(in);
        return -1;
    }
    weston_seat_init(&in->seat, compositor, "zelmor-test");
    if (weston_seat_init_pointer(&in->seat) < 0 || weston_seat_init_keyboard(&in->seat, NULL) < 0) {
        weston_log("weston-input: no pointer or keyboard for the seat\n");
        wl_event_source_remove(in->source);
        close(in->fd);
        weston_seat_release(&in->seat);
        free(in);
        return -1;
    }
    in->destroy.notify = destroyed;
    wl_signal_add(&compositor->destroy_signal, &in->destroy);
    return 0;
}

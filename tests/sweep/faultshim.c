/* Preloaded into the sweep's program: finds the I/O calls made on Zelmor.db
 * and its side files (Zelmor.db-journal, -wal, -shm), by the program or by
 * SQLite, and either lists them or fails exactly one of them.
 *
 *   FAULT_LOG=<file>   where the calls are listed (one line each: number,
 *                      call, phase) or, when failing, the one that failed
 *   FAULT_AT=<n>       fail the n-th call (from 1) instead of listing
 *   FAULT_ERRNO=<e>    with this errno; 0 makes a read or write short (half
 *                      the bytes asked for) instead
 *
 * The phase is what the program last reported through zelmor_fault_phase:
 * the start-up step done before the call, or the exit. Closing is not a
 * call that can fail in a way anybody could act on, so it is not counted.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#define MAX_FD 4096

static char ours[MAX_FD];  /* descriptors of our files */
static long calls;         /* counted so far */
static long failAt;        /* 0: only list */
static int failErrno;
static int logFd = -1;
static int phase;

void zelmor_fault_phase(int p) { phase = p; }

static void logLine(const char *line)
{
    if (logFd >= 0)
        syscall(SYS_write, logFd, line, strlen(line));
}

__attribute__((constructor)) static void setUp(void)
{
    const char *log = getenv("FAULT_LOG");
    const char *at = getenv("FAULT_AT");
    const char *err = getenv("FAULT_ERRNO");
    if (log)
        logFd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    failAt = at ? atol(at) : 0;
    failErrno = err ? atoi(err) : EIO;
}

static int namedOurs(const char *path)
{
    if (!path)
        return 0;
    const char *slash = strrchr(path, '/');
    return strncmp(slash ? slash + 1 : path, "Zelmor.db", 9) == 0;
}

static int fdOurs(int fd) { return fd >= 0 && fd < MAX_FD && ours[fd]; }

/* Counts one call of ours. Returns 1 when this is the one to fail (errno is
 * then set, or *shorten for a short transfer). */
static int strike(const char *name, int canShorten, int *shorten)
{
    char line[160];
    ++calls;
    if (failAt == 0) {
        snprintf(line, sizeof line, "%ld %s %d\n", calls, name, phase);
        logLine(line);
        return 0;
    }
    if (calls != failAt)
        return 0;
    if (failErrno == 0 && canShorten) {
        *shorten = 1;
        snprintf(line, sizeof line, "fired %ld %s short %d\n", calls, name, phase);
        logLine(line);
        return 0;
    }
    snprintf(line, sizeof line, "fired %ld %s %d %d\n", calls, name, failErrno ? failErrno : EIO, phase);
    logLine(line);
    errno = failErrno ? failErrno : EIO;
    return 1;
}

/* The next definition of the call, libc's. Assigned through a data pointer,
 * the form POSIX gives for dlsym's functions. */
#define REAL(ret, name, ...) \
    static ret (*real)(__VA_ARGS__); \
    if (!real) *(void **)&real = dlsym(RTLD_NEXT, name)

static int track(int fd, int match)
{
    if (fd >= 0 && fd < MAX_FD)
        ours[fd] = (char)match;
    return fd;
}

/* --- opening and closing */

#define OPEN_LIKE(fname) \
    int fname(const char *path, int flags, ...) \
    { \
        mode_t mode = 0; \
        if (flags & (O_CREAT | O_TMPFILE)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); } \
        REAL(int, #fname, const char *, int, ...); \
        int match = namedOurs(path); \
        if (match && strike(#fname, 0, NULL)) return -1; \
        return track(real(path, flags, mode), match); \
    }
OPEN_LIKE(open)
OPEN_LIKE(open64)

#define OPENAT_LIKE(fname) \
    int fname(int dir, const char *path, int flags, ...) \
    { \
        mode_t mode = 0; \
        if (flags & (O_CREAT | O_TMPFILE)) { va_list ap; va_start(ap, flags); mode = va_arg(ap, mode_t); va_end(ap); } \
        REAL(int, #fname, int, const char *, int, ...); \
        int match = namedOurs(path); \
        if (match && strike(#fname, 0, NULL)) return -1; \
        return track(real(dir, path, flags, mode), match); \
    }
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)

int close(int fd)
{
    REAL(int, "close", int);
    track(fd, 0);
    return real(fd);
}

int dup(int fd)
{
    REAL(int, "dup", int);
    return track(real(fd), fdOurs(fd));
}

/* --- reading and writing */

#define TRANSFER(ret, fname, buftype) \
    ret fname(int fd, buftype buf, size_t count) \
    { \
        REAL(ret, #fname, int, buftype, size_t); \
        int shorten = 0; \
        if (fdOurs(fd) && strike(#fname, 1, &shorten)) return -1; \
        return real(fd, buf, shorten && count > 1 ? count / 2 : count); \
    }
TRANSFER(ssize_t, read, void *)
TRANSFER(ssize_t, write, const void *)

#define TRANSFER_AT(ret, fname, buftype) \
    ret fname(int fd, buftype buf, size_t count, off_t offset) \
    { \
        REAL(ret, #fname, int, buftype, size_t, off_t); \
        int shorten = 0; \
        if (fdOurs(fd) && strike(#fname, 1, &shorten)) return -1; \
        return real(fd, buf, shorten && count > 1 ? count / 2 : count, offset); \
    }
TRANSFER_AT(ssize_t, pread, void *)
TRANSFER_AT(ssize_t, pread64, void *)
TRANSFER_AT(ssize_t, pwrite, const void *)
TRANSFER_AT(ssize_t, pwrite64, const void *)

#define TRUNCATE(fname) \
    int fname(int fd, off_t length) \
    { \
        REAL(int, #fname, int, off_t); \
        if (fdOurs(fd) && strike(#fname, 0, NULL)) return -1; \
        return real(fd, length); \
    }
TRUNCATE(ftruncate)
TRUNCATE(ftruncate64)

/* --- locks */

int flock(int fd, int operation)
{
    REAL(int, "flock", int, int);
    if (fdOurs(fd) && strike("flock", 0, NULL))
        return -1;
    return real(fd, operation);
}

#define FCNTL_LIKE(fname) \
    int fname(int fd, int cmd, ...) \
    { \
        va_list ap; va_start(ap, cmd); void *arg = va_arg(ap, void *); va_end(ap); \
        REAL(int, #fname, int, int, ...); \
        if (fdOurs(fd) && strike(#fname, 0, NULL)) return -1; \
        int result = real(fd, cmd, arg); \
        if ((cmd == F_DUPFD || cmd == F_DUPFD_CLOEXEC) && result >= 0) track(result, fdOurs(fd)); \
        return result; \
    }
FCNTL_LIKE(fcntl)
FCNTL_LIKE(fcntl64)

/* --- looking at files */

#define STAT_PATH(fname, stype) \
    int fname(const char *path, stype *info) \
    { \
        REAL(int, #fname, const char *, stype *); \
        if (namedOurs(path) && strike(#fname, 0, NULL)) return -1; \
        return real(path, info); \
    }
STAT_PATH(stat, struct stat)
STAT_PATH(stat64, struct stat64)
STAT_PATH(lstat, struct stat)
STAT_PATH(lstat64, struct stat64)

#define STAT_FD(fname, stype) \
    int fname(int fd, stype *info) \
    { \
        REAL(int, #fname, int, stype *); \
        if (fdOurs(fd) && strike(#fname, 0, NULL)) return -1; \
        return real(fd, info); \
    }
STAT_FD(fstat, struct stat)
STAT_FD(fstat64, struct stat64)

#define STAT_AT(fname, stype) \
    int fname(int dir, const char *path, stype *info, int flags) \
    { \
        REAL(int, #fname, int, const char *, stype *, int); \
        if (namedOurs(path) && strike(#fname, 0, NULL)) return -1; \
        return real(dir, path, info, flags); \
    }
STAT_AT(fstatat, struct stat)
STAT_AT(fstatat64, struct stat64)

int access(const char *path, int mode)
{
    REAL(int, "access", const char *, int);
    if (namedOurs(path) && strike("access", 0, NULL))
        return -1;
    return real(path, mode);
}

/* --- removing */

int unlink(const char *path)
{
    REAL(int, "unlink", const char *);
    if (namedOurs(path) && strike("unlink", 0, NULL))
        return -1;
    return real(path);
}

int unlinkat(int dir, const char *path, int flags)
{
    REAL(int, "unlinkat", int, const char *, int);
    if (namedOurs(path) && strike("unlinkat", 0, NULL))
        return -1;
    return real(dir, path, flags);
}

/*
 * Holds one descriptor, negative meaning none, and closes it through reset on destruction or
 * replacement; moves hand it over through release.
 */
#pragma once

#include <unistd.h>

namespace platform {

// Owns a POSIX file descriptor and closes it once.
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1) noexcept : m_fd(fd) {}
    ~UniqueFd() { reset(); }

    UniqueFd(UniqueFd &&other) noexcept : m_fd(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const noexcept { return m_fd; }
    // Zero is a valid descriptor, so it counts as held.
    explicit operator bool() const noexcept { return m_fd >= 0; }

    // The caller must close the result; the destructor then finds -1.
    int release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

    // Never pass the descriptor already held: 5 would be closed, then stored.
    void reset(int fd = -1) noexcept
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

} // namespace platform

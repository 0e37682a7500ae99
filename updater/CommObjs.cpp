/*
 * Implements the eventfd behind TEvent. The event counts as signalled while its counter is
 * nonzero, which poll() reports as readable. SetEvent adds one, ResetEvent reads the counter back
 * to zero, and waits only poll it.
 */
#include "updater/CommObjs.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

THandleObject::~THandleObject()
{
    if (FHandle >= 0)
        ::close(FHandle);
}

TEvent::TEvent(bool initial_state)
{
    FHandle = ::eventfd(initial_state ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (FHandle < 0)
        FLastError = errno;
}

void TEvent::SetEvent()
{
    const std::uint64_t one = 1;
    // The counter only grows; a full counter is still signalled.
    [[maybe_unused]] ssize_t n = ::write(FHandle, &one, sizeof one);
}

void TEvent::ResetEvent()
{
    std::uint64_t value = 0;
    // One read returns and clears the whole counter, so a single reset undoes any number of sets.
    // On a clear event the non-blocking read fails, and that failure is ignored.
    [[maybe_unused]] ssize_t n = ::read(FHandle, &value, sizeof value);
}

bool TEvent::Is_Set() const
{
    pollfd p{FHandle, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

TWaitResult TEvent::WaitFor(int timeout_ms)
{
    if (FHandle < 0) {
        FLastError = EBADF;
        return TWaitResult::wrError;
    }
    pollfd p{FHandle, POLLIN, 0};
    for (;;) {
        // poll never consumes the counter, so waiting leaves the event set and every waiter wakes.
        // A signal interruption retries with the full timeout again.
        const int r = ::poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
        if (r > 0)
            return (p.revents & POLLIN) ? TWaitResult::wrSignaled : TWaitResult::wrAbandoned;
        if (r == 0)
            return TWaitResult::wrTimeout;
        if (errno != EINTR) {
            FLastError = errno;
            return TWaitResult::wrError;
        }
    }
}

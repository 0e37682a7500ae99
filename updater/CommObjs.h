#pragma once
// Small synchronisation objects of the serial port component: a handle-owning base, a
// manual-reset event that can also be waited for with poll() (its handle is an eventfd that is
// readable while the event is signalled) and a critical section.

#include <mutex>

// Owns one file descriptor and closes it when destroyed.
class THandleObject {
public:
    THandleObject() = default;
    virtual ~THandleObject();
    THandleObject(const THandleObject&) = delete;
    THandleObject& operator=(const THandleObject&) = delete;

    int Handle() const { return FHandle; }

protected:
    int FHandle = -1;
};

enum class TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// Manual-reset event: once set it stays signalled until reset; every waiter sees it.
class TEvent : public THandleObject {
public:
    explicit TEvent(bool initial_state = false);

    void SetEvent();
    void ResetEvent();
    // Waits at most timeout_ms (negative: without limit).
    TWaitResult WaitFor(int timeout_ms);
    bool Is_Set() const;
    // System error code of the last wait that answered wrError.
    int LastError() const { return FLastError; }

private:
    int FLastError = 0;
};

// A manual-reset event created not signalled.
class TSimpleEvent : public TEvent {
public:
    TSimpleEvent() : TEvent(false) {}
};

class TCriticalSection {
public:
    TCriticalSection() = default;
    virtual ~TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter() { FMutex.lock(); }
    void Leave() { FMutex.unlock(); }
    // So that std::lock_guard can hold it.
    void lock() { Enter(); }
    void unlock() { Leave(); }

private:
    std::mutex FMutex;
};

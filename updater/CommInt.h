#pragma once
// Serial port component of the updater: a port object with line settings, time-outs, queue
// purges, input count, modem lines and events, over the POSIX terminal interface.
//
// Opening takes the device for this object alone (TIOCEXCL plus an advisory flock, so that a
// second opening in the same or another process fails), puts the line in raw mode and makes
// reads return at once with what has arrived. Every opening starts one event watcher thread;
// closing stops it through its wake-up event and joins it, so no thread outlives the port.

#include "updater/CommObjs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

enum TBaudrate {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000,
    br57600, br115200, br128000, br256000, br1500000, br3000000
};
enum TParity { paNone, paOdd, paEven, paMark, paSpace };
enum TStopbits { sb10, sb15, sb20 };
enum TDatabits { da4, da5, da6, da7, da8 };
enum TFlowControl { fcNone, fcCTS, fcDTR, fcSoftware, fcDefault };
enum TCommOption { coParityCheck, coDsrSensitivity, coIgnoreXOff, coErrorChar, coNullStrip };
enum TCommEventType { evBreak, evCts, evDsr, evError, evRing, evRlsd, evRxChar, evRxFlag, evTxEmpty };

// Sets of the enumerations above, one bit per member.
using TCommOptions = unsigned;
using TCommEventTypes = unsigned;
constexpr unsigned Bit(int member) { return 1u << member; }
constexpr TCommEventTypes All_Comm_Events = 0x1FFu;

// Bits per second of a TBaudrate.
int Baud_Value(TBaudrate rate);

// Line error flags handed to OnError.
enum TCommError { ceFrame = 1, ceOverrun = 2, ceParity = 4, ceBreak = 8 };

class ECommError : public std::runtime_error {
public:
    // The message is the operation's text followed by " (Error: <code>) ".
    ECommError(const std::string& text, int code);
    int ErrorCode;
    std::string Text; // the operation's text alone
};

// Message texts of the component.
namespace Comm_Texts {
inline constexpr const char* Already_Open = "Port already assigned (open)";
inline constexpr const char* Access_Device = "Error accessing specified device";
inline constexpr const char* Invalid_Handle = "Invalid device handle, access denied";
inline constexpr const char* Buffers = "Error initializing Read/Write Buffers";
inline constexpr const char* Timeouts = "Error updating CommTimeouts";
inline constexpr const char* Control_Block = "Error updating DataControlBlock";
inline constexpr const char* Write_Error = "Write error";
inline constexpr const char* Read_Error = "Read error";
inline constexpr const char* Escape_Failure = "EscapeCommFunction failure";
inline constexpr const char* Not_Open = "Port not open, unable to complete operation";
}

class TCommEventChars {
public:
    virtual ~TCommEventChars() = default;
    virtual void Assign(const TCommEventChars& source);

    char XonChar = 17;
    char XoffChar = 19;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
};

// Extended functions of the port (EscapeFunction).
enum TEscapeFunction { efSetXOff, efSetXOn, efSetRTS, efClrRTS, efSetDTR, efClrDTR, efSetBreak, efClrBreak };

class TCustomComm;

// Watches the open port for events and hands each event mask to the component. Owned by the
// component: started by Open, stopped and joined by Close.
class TCommEventThread {
public:
    TCommEventThread(TCustomComm* comm, int fd, TCommEventTypes events);
    virtual ~TCommEventThread(); // stops and joins
    void Stop();                 // sets the stop event and joins

private:
    virtual void Execute();

    TCustomComm* FComm;
    int FFd;
    TCommEventTypes FEvents;
    TSimpleEvent FStopEvent;
    std::thread FThread;
};

class TCustomComm {
public:
    using TNotifyEvent = std::function<void(TCustomComm* sender)>;
    using TCommErrorEvent = std::function<void(TCustomComm* sender, int errors)>;
    using TCommRxCharEvent = std::function<void(TCustomComm* sender, int count)>;

    explicit TCustomComm(void* owner = nullptr);
    virtual ~TCustomComm();
    TCustomComm(const TCustomComm&) = delete;
    TCustomComm& operator=(const TCustomComm&) = delete;

    void Open();
    void Close();
    bool IsOpen() const { return FHandle >= 0; }

    // Bytes written, or -1 when the write did not complete within WriteTimeout.
    int Write(const void* buffer, int count);
    // Bytes read (0 when nothing has arrived), or -1 when the read did not complete in time.
    int Read(void* buffer, int count);
    // Characters waiting in the receive queue; -1 when closed.
    int InputCount();
    void PurgeInput();
    void PurgeOutput();
    void EscapeFunction(TEscapeFunction function);
    void SetDTR(bool on);
    void SetRTS(bool on);

    // Settings.
    std::string DeviceName() const { return FDeviceName; }
    void SetDeviceName(const std::string& name);
    int ReadTimeout() const { return FReadTimeout; }
    void SetReadTimeout(int ms) { FReadTimeout = ms; }
    int WriteTimeout() const { return FWriteTimeout; }
    void SetWriteTimeout(int ms) { FWriteTimeout = ms; }
    int ReadBufSize() const { return FReadBufSize; }
    void SetReadBufSize(int size);
    int WriteBufSize() const { return FWriteBufSize; }
    void SetWriteBufSize(int size);
    TCommEventTypes MonitorEvents() const { return FMonitorEvents; }
    void SetMonitorEvents(TCommEventTypes events);
    TBaudrate BaudRate() const { return FBaudRate; }
    void SetBaudRate(TBaudrate rate);
    TParity Parity() const { return FParity; }
    void SetParity(TParity parity);
    TStopbits Stopbits() const { return FStopbits; }
    void SetStopbits(TStopbits bits);
    TDatabits Databits() const { return FDatabits; }
    void SetDatabits(TDatabits bits);
    const TCommEventChars& EventChars() const { return FEventChars; }
    // Always applies the line settings again (when open).
    void SetEventChars(const TCommEventChars& chars);
    TCommOptions Options() const { return FOptions; }
    void SetOptions(TCommOptions options);
    TFlowControl FlowControl() const { return FFlowControl; }
    void SetFlowControl(TFlowControl flow);

    // Event handlers; they run in the application's main thread (in the watcher thread when
    // there is no application object).
    TNotifyEvent OnBreak, OnCts, OnDsr, OnRing, OnRlsd, OnRxFlag, OnTxEmpty;
    TCommErrorEvent OnError;
    TCommRxCharEvent OnRxChar;

protected:
    // Opens the device; gives the handle or raises ECommError.
    virtual int CreateHandle();

private:
    friend class TCommEventThread;
    void Apply_Line_Settings();
    void Handle_Events(TCommEventTypes mask, int errors);
    // Called from the watcher thread: has the events handled (in the main thread) and waits for
    // that, or for the stop event.
    void Dispatch_Events(TCommEventTypes mask, int errors, TEvent& stop);
    void Modem_Line(unsigned bits, bool on);

    int FHandle = -1;
    std::string FDeviceName = "Com2";
    int FReadTimeout = 1000;
    int FWriteTimeout = 1000;
    int FReadBufSize = 4096;
    int FWriteBufSize = 2048;
    TCommEventTypes FMonitorEvents = All_Comm_Events;
    TBaudrate FBaudRate = br9600;
    TParity FParity = paNone;
    TStopbits FStopbits = sb10;
    TDatabits FDatabits = da8;
    TCommEventChars FEventChars;
    TCommOptions FOptions = 0;
    TFlowControl FFlowControl = fcDefault;

    std::unique_ptr<TCommEventThread> FEventThread;
    TSimpleEvent FPurgeEvent;     // set by PurgeOutput: ends a write in progress
    TCriticalSection FCritical;   // serializes reads and writes
    struct Alive;                 // lets queued event hand-overs see a destroyed component
    std::shared_ptr<Alive> FAlive;
};

// The published form: what the updater's worker creates.
class TComm : public TCustomComm {
public:
    explicit TComm(void* owner = nullptr) : TCustomComm(owner) {}
};

// luntar_device_sim: a simulated Luntar device (older hardware, boot mode) on a pseudo-terminal,
// for end-to-end tests of the serial updater.
//
//   luntar_device_sim [options]
//
// It creates the pseudo-terminal and prints the device path to open (for example /dev/pts/7)
// as the first line on standard output, then serves the download frames until standard input
// reaches its end or the program gets SIGTERM (or SIGINT). It then writes the contents of each
// memory area to the file given for it and exits with 0 (1 when the terminal cannot be made or
// an output file or the log cannot be written, 2 for a bad option, 3 when --check-line found
// the line's settings wrong).
//
// Options:
//   --area0 FILE        at the end, write area 0 (firmware, 0x4000-0x23FFF, 131072 bytes) to FILE
//   --area1 FILE        likewise area 1 ("bank_pg.bin", 0x24000-0x25FFF, 8192 bytes)
//   --area2 FILE        likewise area 2 ("bank_data.bin", 0x26000-0x3BFFF, 90112 bytes)
//   --frames FILE       at the end, write every frame received, one a line, without its CR
//   --log FILE          while serving, append every frame to FILE as it arrives, one a line,
//                       without its CR (written out at once, so another process can follow it)
//   --baud N            pace the line at N bit/s (10 bit times a character); default: unpaced
//   --protection WORD   protection word (decimal or 0x hex); 0 and 2 allow writing; default 0
//   --lose-ack K[:N]    write frames K.. (counted from 0) get no answer; N of them (default 1,
//                       0 = all from K)
//   --bad-checksum K[:N]  read replies K.. carry a wrong checksum
//   --short-reply K[:N]   read replies K.. are cut to 200 characters
//   --silent-after K    answer the first K frames only, then nothing (0: silent from the start)
//   --reply-pieces N[:US] send every reply in N pieces, US microseconds apart (default 0); the
//                       last piece holds the reply's last two characters
//   --check-line        start the line in a foreign state (9600 bit/s, flow control, cooked);
//                       at the end, report on standard error the settings that the first frame
//                       came with when they were not 115200 bit/s 8N1, raw, without flow control
//
// Memory starts erased (0xFF); the protection block at 0x3F000 holds the word in its first four
// bytes (most significant first) and zeros after it.

#include "support/luntar_device_sim.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

int Signal_Pipe[2] = {-1, -1};

void On_Signal(int)
{
    const char c = 1;
    [[maybe_unused]] ssize_t r = ::write(Signal_Pipe[1], &c, 1);
}

bool Parse_Range(const char* text, int* from, int* count)
{
    char* end = nullptr;
    const long k = std::strtol(text, &end, 10);
    if (end == text || k < 0)
        return false;
    *from = static_cast<int>(k);
    *count = 1;
    if (*end == ':') {
        const char* n_text = end + 1;
        const long n = std::strtol(n_text, &end, 10);
        if (end == n_text || n < 0)
            return false;
        *count = static_cast<int>(n);
    }
    return *end == '\0';
}

bool Write_File(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    Luntar_Device_Sim::Faults faults;
    int baud = 0;
    std::string area_files[3];
    std::string frames_file;
    std::string log_file;
    bool check_line = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--check-line") {
            check_line = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "luntar_device_sim: %s needs a value\n", opt.c_str());
            return 2;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (opt == "--area0" || opt == "--area1" || opt == "--area2")
            area_files[opt[6] - '0'] = value;
        else if (opt == "--frames")
            frames_file = value;
        else if (opt == "--log")
            log_file = value;
        else if (opt == "--baud")
            ok = (baud = std::atoi(value)) > 0;
        else if (opt == "--protection")
            faults.Protection_Word = static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0));
        else if (opt == "--lose-ack")
            ok = Parse_Range(value, &faults.Lose_Ack_From, &faults.Lose_Ack_Count);
        else if (opt == "--bad-checksum")
            ok = Parse_Range(value, &faults.Bad_Checksum_From, &faults.Bad_Checksum_Count);
        else if (opt == "--short-reply")
            ok = Parse_Range(value, &faults.Short_Reply_From, &faults.Short_Reply_Count);
        else if (opt == "--silent-after")
            faults.Silent_After = std::atoi(value);
        else if (opt == "--reply-pieces") {
            ok = Parse_Range(value, &faults.Reply_Pieces, &faults.Piece_Gap_Us);
            if (!std::strchr(value, ':'))
                faults.Piece_Gap_Us = 0; // the range's default count is no gap
        }
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "luntar_device_sim: bad option %s %s\n", opt.c_str(), value);
            return 2;
        }
    }

    if (::pipe(Signal_Pipe) != 0)
        return 1;
    struct sigaction sa {};
    sa.sa_handler = On_Signal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    Luntar_Device_Sim sim;
    sim.Set_Faults(faults);
    sim.Set_Baud(baud);
    std::FILE* log = nullptr;
    if (!log_file.empty()) {
        log = std::fopen(log_file.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "luntar_device_sim: cannot write %s: %s\n", log_file.c_str(), std::strerror(errno));
            return 1;
        }
        sim.Set_Frame_Listener([log](const std::string& frame) {
            std::fprintf(log, "%s\n", frame.c_str());
            std::fflush(log);
        });
    }
    std::string error;
    if (!sim.Start(&error)) {
        std::fprintf(stderr, "luntar_device_sim: %s\n", error.c_str());
        return 1;
    }
    if (check_line && !sim.Set_Foreign_Line()) {
        std::fprintf(stderr, "luntar_device_sim: cannot set the line: %s\n", std::strerror(errno));
        return 1;
    }
    std::printf("%s\n", sim.Slave_Path().c_str());
    std::fflush(stdout);

    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {Signal_Pipe[0], POLLIN, 0}};
    for (bool done = false; !done;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents & POLLIN)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char buf[256];
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            done = n <= 0 && !(n < 0 && errno == EINTR);
        }
    }
    sim.Stop();

    static const std::uint32_t first[3] = {0x4000, 0x24000, 0x26000};
    static const std::uint32_t size[3] = {131072, 8192, 90112};
    int rc = 0;
    if (log && std::fclose(log) != 0)
        rc = 1;
    for (int a = 0; a < 3; ++a)
        if (!area_files[a].empty() && !Write_File(area_files[a], sim.Memory(first[a], size[a])))
            rc = 1;
    if (!frames_file.empty()) {
        std::ofstream out(frames_file, std::ios::trunc);
        for (const std::string& f : sim.Frames())
            out << f << '\n';
        if (!out)
            rc = 1;
    }
    if (check_line) {
        const std::string faults_seen = sim.Line_Faults();
        if (!faults_seen.empty()) {
            std::fprintf(stderr, "luntar_device_sim: line: %s\n", faults_seen.c_str());
            if (rc == 0)
                rc = 3;
        }
    }
    return rc;
}

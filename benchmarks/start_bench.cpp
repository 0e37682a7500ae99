// Start benchmark (run by hand): the configurator's start, run from a copy of start_configurator
// in a temporary program folder, against the floor program start_floor (one Qt Widgets window),
// both on the offscreen platform. start_configurator is the configurator's own entry
// (Run_Configurator, which its main runs) with a watch that reports the main window shown and
// painted ("shown" on standard output) and then quits; the floor carries the same watch. Each
// run is measured from the exec of the program until that report, and its peak resident memory
// is the child's own maxrss (wait4). The two programs run in turn, repeated; the medians and
// their ratios are printed.
//
//   start_bench [runs [start_configurator]]   (default 21 runs of the one built here)

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Run {
    double seconds = 0; // exec to "shown"
    long maxrss_kb = 0;
    bool ok = false;
};

Run Start_Once(const std::string& program)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    std::vector<std::string> env_store;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("QT_QPA_PLATFORM=", 0) == 0)
            continue;
        env_store.push_back(s);
    }
    env_store.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& s : env_store)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(out[1]);
    std::string got;
    char buf[256];
    bool shown = false;
    while (!shown) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
        shown = got.find("shown\n") != std::string::npos;
    }
    const auto t1 = std::chrono::steady_clock::now();
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(t1 - t0).count();
    run.maxrss_kb = usage.ru_maxrss;
    run.ok = shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // The configurator makes its folders and settings file next to itself: run a copy.
    QTemporaryDir folder;
    const QString exe = folder.filePath(QStringLiteral("start_configurator"));
    const QString source = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(CONFIGURATOR_EXE);
    if (!folder.isValid() || !QFile::copy(source, exe)) {
        std::fprintf(stderr, "cannot copy the configurator to a temporary program folder\n");
        return 1;
    }
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    const std::string configurator = exe.toStdString();
    const std::string floor = FLOOR_EXE;

    // One start of each first, so that both read the libraries from the page cache.
    if (!Start_Once(configurator).ok || !Start_Once(floor).ok) {
        std::fprintf(stderr, "a program did not report its window shown\n");
        return 1;
    }
    std::vector<double> t_conf, t_floor, m_conf, m_floor;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, the order alternating.
        for (int k = 0; k < 2; ++k) {
            const bool conf = (i + k) % 2 == 0;
            const Run r = Start_Once(conf ? configurator : floor);
            if (!r.ok) {
                std::fprintf(stderr, "run %d of %s failed\n", i, conf ? "the configurator" : "the floor");
                return 1;
            }
            (conf ? t_conf : t_floor).push_back(r.seconds * 1000);
            (conf ? m_conf : m_floor).push_back(r.maxrss_kb / 1024.0);
        }
    }
    const double tc = Median(t_conf), tf = Median(t_floor), mc = Median(m_conf), mf = Median(m_floor);
    std::printf("Start to main window shown, offscreen platform, %d interleaved runs each (medians)\n", runs);
    std::printf("%-28s %12s %14s\n", "program", "time [ms]", "peak RSS [MiB]");
    std::printf("%-28s %12.1f %14.1f\n", "configurator", tc, mc);
    std::printf("%-28s %12.1f %14.1f\n", "start_floor", tf, mf);
    std::printf("%-28s %12.2f %14.2f\n", "ratio", tc / tf, mc / mf);
    return 0;
}

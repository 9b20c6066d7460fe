/*
 * Spawns programs with redirected standard streams, then polls, signals and reaps them. The
 * process id is the shared state: it is positive while a child remains to be reaped and -1 after a
 * failed spawn or a finished wait, so a later Kill or Wait returns at once.
 */
#include "child_process.h"

#include "temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace koevra_test
{

ChildProcess::ChildProcess(const std::vector<std::string>& args, const std::string& out, const std::string& in,
                           const std::string& err)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Appends where the output file above is truncated, so several children in turn can share one
    // error log.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess()
{
    Kill(SIGKILL);
}

bool ChildProcess::Running() const
{
    if (m_pid <= 0)
        return false;
    // Looks without reaping, so that Wait still finds the end.
    siginfo_t info{};
    // With WNOHANG, waitid also returns 0 when nothing has ended; si_pid staying 0 tells that case
    // apart.
    return ::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

int ChildProcess::Kill(int signal)
{
    if (m_pid > 0)
        ::kill(m_pid, signal);
    return Wait();
}

int ChildProcess::Wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Once reaped, the id may be given to another process, so it must not be signalled again.
    m_pid = -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Run(const std::vector<std::string>& args)
{
    return ChildProcess(args).Wait() == 0;
}

std::string OutputOf(const std::vector<std::string>& args)
{
    const std::string path = TempPath("output.txt");
    ChildProcess(args, path).Wait();
    const Bytes text = ReadBytes(path);
    std::remove(path.c_str());
    return std::string(text.begin(), text.end());
}

} // namespace koevra_test

#ifndef KOEVRA_TESTS_SOUND_PULSE_TEST_SUPPORT_H
#define KOEVRA_TESTS_SOUND_PULSE_TEST_SUPPORT_H

// A real PulseAudio server of the test's own, with two null sinks: "speaker",
// where the program's playback goes and whose monitor shows what was heard,
// and "line", fed with known sound, whose monitor is the capture source.
// Also child processes (the server, parec, pacat) and a machine kept busy.

#include "temp_files.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace koevra_test
{

// A child process running a program found on the PATH, with its standard
// input and output optionally redirected to files; killed when destroyed.
class ChildProcess
{
public:
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& out = "/dev/null",
                          const std::string& in = "/dev/null")
    {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() { Kill(SIGKILL); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }

    // Sends the signal and waits for the end; the exit status, or -1.
    int Kill(int signal)
    {
        if (m_pid > 0)
            ::kill(m_pid, signal);
        return Wait();
    }
    // Waits for the end; the exit status, or -1.
    int Wait()
    {
        if (m_pid <= 0)
            return -1;
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

// Runs a command to its end; true when it succeeded.
inline bool Run(const std::vector<std::string>& args)
{
    return ChildProcess(args).Wait() == 0;
}

// Every processor kept busy by a process of its own at normal priority, as
// on a desktop with a heavy job running.
class BusyMachine
{
public:
    BusyMachine()
    {
        const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
        for (long i = 0; i < (processors > 0 ? processors : 1); ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // Nothing but arithmetic: safe in a child of a threaded process.
                volatile unsigned long spin = 0;
                for (;;)
                    spin = spin + 1;
            }
            if (pid > 0)
                m_pids.push_back(pid);
        }
    }
    ~BusyMachine()
    {
        for (const pid_t pid : m_pids) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::vector<pid_t> m_pids;
};

constexpr int kPulseRate = 44100;

// The server, in a private runtime folder that this process's sound clients
// (SDL, pactl, parec, pacat) are pointed at through the environment.
class PulseServer
{
public:
    PulseServer()
    {
        std::string dir = testing::TempDir() + "koevra_pulse_XXXXXX";
        if (::mkdtemp(dir.data()) == nullptr)
            return;
        ::chmod(dir.c_str(), 0700);
        m_dir = dir;
        const std::string config = m_dir + "/client.conf";
        // A client must never start a server of its own once ours is gone.
        WriteBytes(config, Bytes{'a', 'u', 't', 'o', 's', 'p', 'a', 'w', 'n', ' ', '=', ' ', 'n', 'o', '\n'});
        setenv("XDG_RUNTIME_DIR", m_dir.c_str(), 1);
        setenv("PULSE_RUNTIME_PATH", (m_dir + "/pulse").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", config.c_str(), 1);
        setenv("PULSE_SINK", "speaker", 1);
        setenv("PULSE_SOURCE", "line.monitor", 1);
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }
    ~PulseServer()
    {
        Kill();
        if (!m_dir.empty())
            Run({"rm", "-rf", m_dir});
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Starts the server and waits until it answers.
    bool Start()
    {
        if (m_dir.empty())
            return false;
        const std::string sink = "module-null-sink rate=" + std::to_string(kPulseRate) + " format=s16le ";
        m_server = std::make_unique<ChildProcess>(std::vector<std::string>{
            "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
            "--log-target=stderr", "-L", "module-native-protocol-unix auth-anonymous=1", "-L",
            sink + "sink_name=speaker channels=1 norewinds=1", "-L", sink + "sink_name=line channels=2"});
        // SDL may open the server's default source by its name rather than
        // leave the choice to the client library (which reads PULSE_SOURCE),
        // so the server's own defaults must name the same devices.
        return m_server->Started() && WaitFor([] { return Run({"pactl", "info"}); }) &&
               Run({"pactl", "set-default-sink", "speaker"}) && Run({"pactl", "set-default-source", "line.monitor"});
    }
    // Ends the server at once, as a crash would.
    void Kill()
    {
        if (m_server)
            m_server->Kill(SIGKILL);
        m_server.reset();
    }

private:
    std::string m_dir;
    std::unique_ptr<ChildProcess> m_server;
};

} // namespace koevra_test

#endif

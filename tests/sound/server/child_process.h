#ifndef KOEVRA_TESTS_SOUND_SERVER_CHILD_PROCESS_H
#define KOEVRA_TESTS_SOUND_SERVER_CHILD_PROCESS_H

// Programs the sound server tests start: the servers themselves and their
// clients (pactl, parec, pacat).

#include <sys/types.h>

#include <string>
#include <vector>

namespace koevra_test
{

// A child process running a program found on the PATH, with its standard
// input, output and error optionally redirected to files; killed when
// destroyed.
class ChildProcess
{
public:
    explicit ChildProcess(const std::vector<std::string>& args, const std::string& out = "/dev/null",
                          const std::string& in = "/dev/null", const std::string& err = "/dev/null");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // Whether it still runs.
    bool Running() const;

    // Sends the signal and waits for the end; the exit status, or -1.
    int Kill(int signal);
    // Waits for the end; the exit status, or -1.
    int Wait();

private:
    pid_t m_pid = -1;
};

// Runs a command to its end; true when it succeeded.
bool Run(const std::vector<std::string>& args);

// What a command prints, once it has ended.
std::string OutputOf(const std::vector<std::string>& args);

} // namespace koevra_test

#endif

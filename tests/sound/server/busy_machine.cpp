/*
 * Forks spinning children, a set number for each processor, and kills and reaps them on
 * destruction.
 */
#include "busy_machine.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace koevra_test
{

BusyMachine::BusyMachine(int perProcessor)
{
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    // An unknown processor count, reported as -1, is taken as one.
    const long burners = (processors > 0 ? processors : 1) * perProcessor;
    for (long i = 0; i < burners; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Nothing but arithmetic: safe in a child of a threaded process.
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
        // A failed fork must not be stored: kill with -1 would signal every process it may.
        if (pid > 0)
            m_pids.push_back(pid);
    }
}

BusyMachine::~BusyMachine()
{
    for (const pid_t pid : m_pids) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

} // namespace koevra_test

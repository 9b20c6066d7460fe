#ifndef KOEVRA_TESTS_SOUND_SERVER_BUSY_MACHINE_H
#define KOEVRA_TESTS_SOUND_SERVER_BUSY_MACHINE_H

// A machine kept busy while sound plays or is recorded.

#include <sys/types.h>

#include <vector>

namespace koevra_test
{

// Processes that do nothing but arithmetic at normal priority, so many for
// every processor, as on a desktop with a heavy job running (one each) or a
// parallel build (more than one each).
class BusyMachine
{
public:
    explicit BusyMachine(int perProcessor = 1);
    ~BusyMachine();
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

private:
    std::vector<pid_t> m_pids;
};

} // namespace koevra_test

#endif

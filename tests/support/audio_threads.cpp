/*
 * Counts the threads of this process whose name starts with a prefix, reading the names from
 * /proc/self/task.
 */
#include "audio_threads.h"

#include <dirent.h>

#include <fstream>

namespace koevra_test {

int AudioThreads(const std::string& prefix)
{
    int count = 0;
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr)
        return -1;
    while (const dirent* task = ::readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
        std::string name;
        // A thread that ends during the scan yields no name.
        if (std::getline(comm, name) && name.compare(0, prefix.size(), prefix) == 0)
            ++count;
    }
    ::closedir(tasks);
    return count;
}

} // namespace koevra_test

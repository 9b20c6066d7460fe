/*
 * Fans one body out over helper threads and the caller, then joins every helper started.
 */
#include "on_threads.h"

#include <new>
#include <system_error>
#include <thread>
#include <vector>

void onThreads(int threads, const std::function<void(int t)>& body)
{
    std::vector<std::thread> helpers;
    try {
        // Without the test, threads = 0 would turn -1 into a huge size_t.
        helpers.reserve(threads > 1 ? static_cast<std::size_t>(threads - 1) : 0);
        for (int t = 1; t < threads; ++t)
            helpers.emplace_back(body, t);
    } catch (const std::system_error&) {
        // Out of threads: those started do the work.
    } catch (const std::bad_alloc&) {
    }
    body(0);
    for (std::thread& helper : helpers)
        helper.join();
}

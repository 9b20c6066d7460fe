#include "hamming.h"

#include "angles.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

double hammingWeight(int i, int n) { return 0.54 - 0.46 * std::cos(kTwoPi * i / (n - 1)); }

const double* hammingWeights(int n)
{
    if (n < 1)
        return nullptr;
    // Every frame of a run asks for the same window, on each of the run's
    // threads: a thread finds the one it asked for last without the lock.
    thread_local int lastLength = 0;
    thread_local const double* lastWeights = nullptr;
    if (n == lastLength)
        return lastWeights;
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<const std::vector<double>>> windows;
    const std::lock_guard<std::mutex> lock(mutex);
    try {
        std::unique_ptr<const std::vector<double>>& window = windows[n];
        if (!window) {
            auto weights = std::make_unique<std::vector<double>>(n);
            for (int i = 0; i < n; ++i)
                (*weights)[i] = hammingWeight(i, n);
            window = std::move(weights);
        }
        lastLength = n;
        lastWeights = window->data();
        return lastWeights;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

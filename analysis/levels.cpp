#include "levels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// 20 log10 v = (20 / ln 10) ln v.
constexpr double kDbPerNeper = 8.685889638065036;

double largestOrOne(const double* v, int count)
{
    double largest = 0;
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, v[i]);
    return largest > 0 ? largest : 1.0;
}

void standardLevels(double* std, double* stdDb, int count, double M)
{
    double smallest = 1;
    for (int i = 0; i < count; ++i) {
        std[i] /= M;
        if (std[i] > 0 && std[i] < smallest)
            smallest = std[i];
    }
    const double floorDb = kDbPerNeper * std::log(smallest);
    for (int i = 0; i < count; ++i)
        stdDb[i] = std[i] > 0 ? kDbPerNeper * std::log(std[i]) : floorDb;
}

// The positive restored values r become e^q with q = L r / G, L = ln M, and are
// then divided by the largest of them, e^qmax. Their level is therefore
// 20 log10 e^(q - qmax) = (q - qmax) 20 / ln 10: linear in r, with no
// exponential needed for the levels.
void restoredLevels(double* rest, double* restDb, int count, double L)
{
    const double G = largestOrOne(rest, count);
    double qmax = 0, qmin = 0;
    bool anyPositive = false;
    for (int i = 0; i < count; ++i) {
        if (rest[i] <= 0)
            continue;
        const double q = L * rest[i] / G;
        rest[i] = q;
        if (q > 0) {
            qmax = anyPositive ? std::max(qmax, q) : q;
            qmin = anyPositive ? std::min(qmin, q) : q;
            anyPositive = true;
        }
    }
    // With M <= 1 no value stays positive: nothing is exponentiated, the
    // normaliser falls back to 1 and every level is 0 dB.
    const double floorDb = anyPositive ? kDbPerNeper * (qmin - qmax) : 0.0;
    for (int i = 0; i < count; ++i) {
        if (rest[i] > 0) {
            restDb[i] = kDbPerNeper * (rest[i] - qmax);
            rest[i] = std::exp(rest[i] - qmax);
        } else {
            restDb[i] = floorDb;
        }
    }
}

}  // namespace

void toDecibelPair(double* std, double* stdDb, double* rest, double* restDb, int count)
{
    if (std == nullptr || stdDb == nullptr || rest == nullptr || restDb == nullptr)
        return;
    const double M = largestOrOne(std, count);
    standardLevels(std, stdDb, count, M);
    restoredLevels(rest, restDb, count, std::log(M));
}

void alignRestoredLevels(const double* stdDb, double* restDb, int rows, int cols)
{
    if (cols < 2)
        return;
    const double columns = cols - 1;
    for (int f = 0; f < rows; ++f) {
        const double* const s = stdDb + static_cast<std::size_t>(f) * cols;
        double* const r = restDb + static_cast<std::size_t>(f) * cols;
        double restSum = 0, stdSum = 0;
        for (int j = 1; j < cols; ++j) {
            restSum += r[j];
            stdSum += s[j];
        }
        const double shift = restSum / columns - stdSum / columns;
        for (int j = 1; j < cols; ++j)
            r[j] = std::min(r[j] - shift, 0.0);
    }
}

#include "fft/fft_tables.h"

#include "angles.h"

#include <cmath>

void makeSinTable(int n, double* table)
{
    const int half = n / 2, quarter = n / 4, eighth = n / 8;
    const double t = std::sin(kPi / n);
    double dc = 2 * t * t;
    double ds = std::sqrt(dc * (2 - dc));
    const double tt = 2 * dc;
    double c = 1;
    table[quarter] = 1;
    double s = 0;
    table[0] = 0;
    for (int i = 1; i < eighth; ++i) {
        c -= dc;
        dc += tt * c;
        s += ds;
        ds -= tt * s;
        table[i] = s;
        table[quarter - i] = c;
    }
    if (eighth != 0)
        table[eighth] = std::sqrt(0.5);
    for (int i = 0; i < quarter; ++i)
        table[half - i] = table[i];
    // Reads entries written earlier in this loop once i passes half, which
    // makes the last quarter a copy of the first.
    for (int i = 0; i < half + quarter; ++i)
        table[i + half] = -table[i];
}

void makeBitReverseTable(int n, int* table)
{
    int j = 0;
    for (int i = 0;; ++i) {
        table[i] = j;
        if (i + 1 >= n)
            break;
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

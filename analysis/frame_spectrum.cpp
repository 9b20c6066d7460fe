#include "frame_spectrum.h"

#include "hamming.h"
#include "real_fft.h"

bool windowedSpectrum(const double* frame, int N, double* re, double* im, double* power)
{
    const double* const w = hammingWeights(N);
    if (w == nullptr)
        return false;
    const int h = N / 2;
    for (int m = 0; m < h; ++m) {
        re[m] = w[2 * m] * frame[2 * m];
        im[m] = w[2 * m + 1] * frame[2 * m + 1];
    }
    if (!realForward(re, im, N))
        return false;
    for (int k = 0; k <= h; ++k)
        power[k] = re[k] * re[k] + im[k] * im[k];
    return true;
}

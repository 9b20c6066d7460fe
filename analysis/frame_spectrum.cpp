/*
 * Windows and transforms one frame, then squares its bins into powers.
 */
#include "frame_spectrum.h"

#include "hamming.h"
#include "fft/real_fft.h"

bool windowedSpectrum(const double* frame, int N, double* re, double* im, double* power)
{
    const double* const w = hammingWeights(N);
    if (w == nullptr)
        return false;
    if (!realForward(frame, w, N, re, im))
        return false;
    // re and im already carry the factor 1/N, so power carries 1/N^2.
    for (int k = 0; k <= N / 2; ++k)
        power[k] = re[k] * re[k] + im[k] * im[k];
    return true;
}

#ifndef KOEVRA_ANALYSIS_HAMMING_H
#define KOEVRA_ANALYSIS_HAMMING_H

// Weight i of the n-point symmetric Hamming window.
double hammingWeight(int i, int n);

// All n weights, made once per n and then only read; null when n < 1 or
// memory ran out.
const double* hammingWeights(int n);

#endif

#ifndef KOEVRA_ANALYSIS_FFT_FFT_TABLES_H
#define KOEVRA_ANALYSIS_FFT_FFT_TABLES_H

// The tables a radix-2 transform of n points is made from (n a power of two,
// at least 4).

// Entry i of table (n + n/4 entries) receives sin(2*pi*i/n), built by a
// rotation recurrence over the first octant and symmetry; entry n/4 + h is
// therefore cos(2*pi*h/n).
void makeSinTable(int n, double* table);

// Entry i of table (n entries) receives i with its log2(n) low bits reversed.
void makeBitReverseTable(int n, int* table);

#endif

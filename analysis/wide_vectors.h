#ifndef KOEVRA_ANALYSIS_WIDE_VECTORS_H
#define KOEVRA_ANALYSIS_WIDE_VECTORS_H

// Some loops of the analysis are built twice on x86-64: for every processor,
// on two-double vectors, and for processors with 256-bit vector registers
// (AVX2), four doubles an instruction. Both builds give the same results, bit
// for bit; the wide one is picked at run time where the processor has it.

// Whether the wide builds run: the processor has AVX2 and allowWideVectors
// has not held them back.
bool useWideVectors();

// allowed = false holds every loop to two-double vectors, as on a processor
// without AVX2 (for comparing the two builds).
void allowWideVectors(bool allowed);

#endif

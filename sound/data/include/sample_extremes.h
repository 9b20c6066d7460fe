#ifndef KOEVRA_SOUND_SAMPLE_EXTREMES_H
#define KOEVRA_SOUND_SAMPLE_EXTREMES_H

// Largest and smallest of a run of 16-bit samples; -1 for both when it is empty.
short SampleMax(const short* samples, int count);
short SampleMin(const short* samples, int count);

#endif

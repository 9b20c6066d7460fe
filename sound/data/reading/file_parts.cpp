/*
 * Derives the count, start and index of overlapping parts from one shared step, so the three
 * agree.
 */
#include "file_parts.h"

#include <algorithm>

#include "wav_para.h"

long long PartStep(int sampleRate)
{
    const long long overlap = std::clamp<long long>(sampleRate, 0, kMaxSamples / 4);
    return kMaxSamples - overlap;
}

long long PartCount(long long framesInFile, int sampleRate)
{
    if (framesInFile <= kMaxSamples)
        return 1;
    const long long step = PartStep(sampleRate);
    // Rounds up: at 44100 Hz the step is 435900, so 480001 frames make 2 parts.
    return 1 + (framesInFile - kMaxSamples + step - 1) / step;
}

long long PartStart(long long part, int sampleRate)
{
    return part * PartStep(sampleRate);
}

long long PartAt(long long firstFrame, int sampleRate)
{
    return firstFrame / PartStep(sampleRate);
}

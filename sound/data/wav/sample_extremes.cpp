/*
 * Scans the samples once for their largest or smallest value; a null pointer or a non-positive
 * count gives -1.
 */
#include "sample_extremes.h"

#include <algorithm>

short SampleMax(const short* samples, int count)
{
    if (!samples || count <= 0)
        return -1;
    return *std::max_element(samples, samples + count);
}

short SampleMin(const short* samples, int count)
{
    if (!samples || count <= 0)
        return -1;
    return *std::min_element(samples, samples + count);
}

/*
 * Decides which formats may be captured; signedness picks the allowed widths, so signed 8-bit and
 * unsigned 16-bit are both refused.
 */
#include "recording/capture_device.h"

bool IsCapturable(const SoundFormat& format)
{
    const bool width = format.isSigned ? format.bitsPerSample == 16 || format.bitsPerSample == 32
                                       : format.bitsPerSample == 8;
    return format.encoding == SoundEncoding::Pcm && width && format.sampleRate > 0 && format.channels > 0 &&
           format.channels <= 8;
}

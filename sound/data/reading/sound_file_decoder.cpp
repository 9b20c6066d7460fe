/*
 * Tries libsndfile first, then FFmpeg for files it does not recognise; a one-off read drops its
 * decoder afterwards.
 */
#include "reading/sound_file_decoder.h"

#include "reading/media_decoder.h"
#include "reading/sndfile_decoder.h"

std::unique_ptr<PartDecoder> OpenSoundDecoder(int fd, ReadRefusal& refusal)
{
    bool recognised = false;
    std::unique_ptr<PartDecoder> decoder = OpenSndfileDecoder(fd, refusal, recognised);
    // Recognised but refused, as a truncated WAV is: null goes back with libsndfile's reason, and
    // FFmpeg is not tried.
    if (decoder || recognised)
        return decoder;
    return OpenMediaDecoder(fd, refusal);
}

DecodedPart DecodeSoundFile(int fd, long long firstFrame, int maxFrames)
{
    ReadRefusal refusal;
    const std::unique_ptr<PartDecoder> decoder = OpenSoundDecoder(fd, refusal);
    if (decoder)
        return decoder->Read(firstFrame, maxFrames);
    DecodedPart part;
    part.refusal = std::move(refusal);
    return part;
}

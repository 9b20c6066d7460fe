#ifndef KOEVRA_SOUND_SOUND_FILE_DECODER_H
#define KOEVRA_SOUND_SOUND_FILE_DECODER_H

#include <cstdint>
#include <vector>

#include "read_refusal.h"
#include "sample_conversion.h"

// A part of a sound file of any format libsndfile reads (WAV in every valid
// layout, RF64, W64, AIFF/AIFC, FLAC, Ogg Vorbis, Opus, MP3 …), decoded to
// the first channel on the 16-bit scale. Only the part's frames are decoded,
// from a seek to its first one: a file of hours costs what a short one does.
struct DecodedPart
{
    bool decoded = false;
    // Why nothing was decoded, when nothing was.
    ReadRefusal refusal;
    int sampleRate = 0;
    int channels = 0;
    // Frames in the whole file: as its header says, or, where the file ends
    // before that, as far as it goes.
    long long framesInFile = 0;
    // The header gave no length; the sound was taken to run to the end of
    // the file, in whole frames.
    bool lengthToFileEnd = false;
    // The file is a video; its sound is what was decoded.
    bool video = false;
    SampleConversion conversion;
    std::vector<std::int16_t> samples;
};

// Decodes at most maxFrames frames from firstFrame of the open regular file
// fd (left open, its position anywhere). Nothing is decoded from a file that
// is not sound or holds no frame there, nor from a damaged one: one that
// fails to decode (a damaged FLAC, say), whose sound ends before its header
// says, whose length cannot be told, or a WAV or AIFF file whose sound chunk
// claims more bytes than follow it, whatever a decoder would make of it.
// Some damaged Ogg files are refused before libsndfile sees them (see
// ogg_refusal.h). A file libsndfile does not recognise goes on to the media
// containers' decoder (media_decoder.h). What was refused says why.
DecodedPart DecodeSoundFile(int fd, long long firstFrame, int maxFrames);

#endif

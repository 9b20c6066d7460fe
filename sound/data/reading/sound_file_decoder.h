#ifndef KOEVRA_SOUND_SOUND_FILE_DECODER_H
#define KOEVRA_SOUND_SOUND_FILE_DECODER_H

#include <cstdint>
#include <memory>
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

// An open sound file's decoder, kept between the reads of its parts: each
// read seeks from where the decoder stands instead of opening and walking
// the file anew. It reads the file through a descriptor of its own.
class PartDecoder
{
public:
    virtual ~PartDecoder() = default;
    // At most maxFrames frames from firstFrame, as DecodeSoundFile gives them.
    virtual DecodedPart Read(long long firstFrame, int maxFrames) = 0;
};

// The decoder of the open regular file fd (left open, its position
// anywhere): libsndfile's for the sound files it knows, FFmpeg's for the
// media containers (media_decoder.h). None, with the reason in `refusal`,
// for a file that is not sound or is damaged before its sound: a WAV or
// AIFF file whose sound chunk claims more bytes than follow it, whatever a
// decoder would make of it, or an Ogg file refused before libsndfile sees it
// (see ogg_refusal.h).
std::unique_ptr<PartDecoder> OpenSoundDecoder(int fd, ReadRefusal& refusal);

// Decodes at most maxFrames frames from firstFrame of the open regular file
// fd (left open, its position anywhere). Nothing is decoded from a file
// OpenSoundDecoder refuses, nor from one that holds no frame there, nor from
// a damaged one: one that fails to decode (a damaged FLAC, say), whose sound
// ends before its header says, or whose length cannot be told. What was
// refused says why.
DecodedPart DecodeSoundFile(int fd, long long firstFrame, int maxFrames);

#endif

#ifndef KOEVRA_SOUND_SOUND_CHUNK_H
#define KOEVRA_SOUND_SOUND_CHUNK_H

// What a chunked sound file's header (WAV, RF64, Wave64, AIFF) says of the
// length of its sound chunk.
struct SoundChunk
{
    enum Length {
        Fits,     // it is stated, and the file holds it; or the decoder judges
        Beyond,   // more is stated than follows the chunk's head
        Unstated, // a RIFF WAV file's header gives no length (see length_to_file_end.h)
    };
    Length length = Fits;
    long long sizeAt = 0; // where the chunk's size is, when Unstated
};

// A WAV, RF64, Wave64 or AIFF file whose sound chunk claims more bytes than
// follow it has lost its end (or lies about it). Decoders read what is
// there, but the program refuses such a file, as it always has the truncated
// WAV. A RIFF WAV file whose data chunk's size is 0xFFFFFFFF, or 0 with
// bytes after it that are no further chunk, states no length: its sound runs
// to the end of the file. Other files, and files whose chunks do not lead to
// a sound chunk, are left to the decoder to judge.
SoundChunk SoundChunkOf(int fd);

#endif

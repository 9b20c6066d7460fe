#ifndef KOEVRA_SOUND_MEDIA_DECODER_H
#define KOEVRA_SOUND_MEDIA_DECODER_H

#include "reading/sound_file_decoder.h"

// A part of a file that holds sound in a media container: M4A, MP4, MOV and
// 3GP (AAC, ALAC, AMR, MP3), WebM and Matroska (Opus, Vorbis), and ADTS AAC;
// of a video, the sound of its best audio stream, its video never decoded.
// Decoded to the first channel on the 16-bit scale, as DecodeSoundFile does,
// which hands on the files libsndfile refused. The file is read only through
// the descriptor fd (a regular file, left open): nothing else is opened, and
// only the containers and codes above are tried. What was refused says why.
DecodedPart DecodeMediaFile(int fd, long long firstFrame, int maxFrames);

#endif

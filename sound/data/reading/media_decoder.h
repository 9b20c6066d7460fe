#ifndef KOEVRA_SOUND_MEDIA_DECODER_H
#define KOEVRA_SOUND_MEDIA_DECODER_H

#include "reading/sound_file_decoder.h"

// The decoder of a file that holds sound in a media container: M4A, MP4,
// MOV and 3GP (AAC, ALAC, AMR, MP3), WebM and Matroska (Opus, Vorbis), and
// ADTS AAC; of a video, the sound of its best audio stream, its video never
// decoded. Parts are decoded to the first channel on the 16-bit scale, as
// libsndfile's are (sound_file_decoder.h), which hands on the files
// libsndfile does not recognise. The file is read only through a copy of the
// descriptor fd (a regular file): nothing else is opened, and only the
// containers and codes above are tried. None, with the reason in `refusal`,
// for a file that gives no sound.
std::unique_ptr<PartDecoder> OpenMediaDecoder(int fd, ReadRefusal& refusal);

#endif

#ifndef KOEVRA_SOUND_SNDFILE_DECODER_H
#define KOEVRA_SOUND_SNDFILE_DECODER_H

#include <memory>

#include "reading/sound_file_decoder.h"

// libsndfile's decoder on an open sound file of any format it reads (WAV in
// every valid layout, RF64, W64, AIFF/AIFC, FLAC, Ogg Vorbis, Opus, MP3 …).
// None where libsndfile does not recognise the file (`recognised` false:
// another decoder may), or refuses it for a reason `refusal` gives.
std::unique_ptr<PartDecoder> OpenSndfileDecoder(int fd, ReadRefusal& refusal, bool& recognised);

#endif

#ifndef KOEVRA_SOUND_OGG_REFUSAL_H
#define KOEVRA_SOUND_OGG_REFUSAL_H

// Whether the open regular file fd is an Ogg file that libsndfile would
// refuse only after setting up a decoder's state for it: an Ogg Vorbis
// stream whose three header packets do not read, or any Ogg stream behind
// ID3 tags (libsndfile reads no Ogg stream there, but learns so only after
// reading its headers).
//
// libsndfile sets up libvorbis's state for the headers before it reads them,
// and installs the routine that clears that state only after they are read:
// each such file it refuses leaves that state behind for good. So the reader
// refuses these files itself, and libsndfile never sees them. The check goes
// through the file as libsndfile's header read does, with libogg and
// libvorbis fed the same bytes in the same steps, so a file it passes is one
// whose header read succeeds in libsndfile, and a file it refuses is one
// libsndfile would refuse too.
bool IsRefusedOggFile(int fd);

#endif

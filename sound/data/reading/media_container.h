#ifndef KOEVRA_SOUND_MEDIA_CONTAINER_H
#define KOEVRA_SOUND_MEDIA_CONTAINER_H

// The media container the open file fd is, by its first bytes: "MP4" (and
// M4A, MOV, 3GP), "Matroska" (and WebM), "ADTS AAC"; null for any other.
const char* MediaContainerOf(int fd);

#endif

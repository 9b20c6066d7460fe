#ifndef KOEVRA_SOUND_LENGTH_TO_FILE_END_H
#define KOEVRA_SOUND_LENGTH_TO_FILE_END_H

#include <sndfile.h>

// A WAV file whose header gives no length for its sound (sizes of
// 0xFFFFFFFF, or a data chunk of size 0 with samples after it, as a recorder
// that never went back to its header leaves it), shown to libsndfile as one
// whose data chunk runs to the end of the file: the data chunk's size, at
// byte sizeAt, reads as the number of bytes that follow it. Everything else
// is the file's own bytes. The view reads the open regular file fd, which
// stays open and must outlive every SNDFILE opened on the view.
class LengthToFileEnd
{
public:
    LengthToFileEnd(int fd, long long sizeAt);
    LengthToFileEnd(const LengthToFileEnd&) = delete;
    LengthToFileEnd& operator=(const LengthToFileEnd&) = delete;

    // Opens the view for reading; the view must outlive what this returns.
    SNDFILE* Open(SF_INFO& info);

private:
    static sf_count_t Length(void* self);
    static sf_count_t Seek(sf_count_t offset, int whence, void* self);
    static sf_count_t Read(void* dst, sf_count_t count, void* self);
    static sf_count_t Write(const void* src, sf_count_t count, void* self);
    static sf_count_t Tell(void* self);

    int m_fd;
    long long m_fileSize;
    long long m_position;
    long long m_sizeAt;
    unsigned char m_size[4];
};

#endif

#ifndef KOEVRA_SOUND_SNDFILE_HANDLE_H
#define KOEVRA_SOUND_SNDFILE_HANDLE_H

#include <memory>

#include <sndfile.h>

// An open libsndfile handle, closed with its owner.
struct SndfileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Sndfile = std::unique_ptr<SNDFILE, SndfileCloser>;

#endif

#ifndef KOEVRA_ANALYSIS_HUGE_PAGES_H
#define KOEVRA_ANALYSIS_HUGE_PAGES_H

#include <cstddef>

// Asks the system to back a large buffer with huge pages where it can. A
// voiceprint run writes tens of megabytes of matrices that were just
// allocated, and the first write to each ordinary 4 KiB page costs a page
// fault, which on a virtual machine takes microseconds: thousands of them
// cost more than the arithmetic. With 2 MiB pages there are 512 times fewer.
// Advice only: where the system offers no huge pages nothing changes.
void adviseHugePages(void* buffer, std::size_t bytes);

// Has the system back every page of a large buffer with memory now, as
// writing it would, in one call: the run that fills the buffer then finds its
// pages in place. Without it the first run after a sound is set up pays for
// the pages of its matrices itself, one fault at a time; later set-ups mostly
// get the same memory back from the allocator, pages and all, so only the
// first voiceprint after start-up would wait for them. Where the system
// cannot do it nothing changes.
void populatePages(void* buffer, std::size_t bytes);

#endif

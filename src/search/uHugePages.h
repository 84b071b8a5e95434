#pragma once
// Large scratch buffers (the new text of a replace-all, the lines of a sort) are filled once from
// start to end. On Linux each 4 KiB page of fresh memory costs a fault on first touch, which on a
// buffer of a hundred megabytes takes longer than the copying itself; huge pages cut the faults
// by a factor of 512 where the system offers them on request (transparent huge pages set to
// "madvise" or "always").
#include <QtGlobal>

// Asks for huge pages in [data, data + length) before it is first written; does nothing for
// buffers under a few megabytes or where the system has no such pages.
void AdviseHugePages(void *data, qsizetype length) noexcept;

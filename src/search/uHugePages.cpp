#include "search/uHugePages.h"

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

void AdviseHugePages(void *data, qsizetype length) noexcept
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = 2u << 20;
    if (length < qsizetype(4 * huge)) return;
    // Only whole huge pages inside the buffer: the advice covers whole pages, and its neighbours
    // in the heap are none of our business.
    const auto from = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t start = (from + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (from + std::uintptr_t(length)) & ~(huge - 1);
    if (end > start) madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(length);
#endif
}

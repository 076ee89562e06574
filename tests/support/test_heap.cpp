// The replaced operator new and delete of tests/support/test_heap.h. Each block carries its size
// in a header, so that delete knows what it frees.
#include "tests/support/test_heap.h"

#include <cstdlib>
#include <new>

TestHeap g_testHeap;

namespace {

// As large as the strictest standard alignment, not just a size_t, so that the address behind the
// header stays as well aligned as the one from malloc.
constexpr size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(size_t size) {
    TestHeap& heap = g_testHeap;
    const bool failNow = (heap.failAt >= 0 && heap.count == heap.failAt) || (heap.failFrom != 0 && size >= heap.failFrom);
    ++heap.count;
    if (failNow) {
        ++heap.refused;
        throw std::bad_alloc();
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    heap.live += size;
    if (heap.live > heap.peak) heap.peak = heap.live;
    return block + kHeader;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    g_testHeap.live -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
// The library's temporary buffers (std::stable_sort) come from the nothrow form and go back through
// the plain delete, so it must hand out blocks of the same layout.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

// A heap for the test programs that link tests/support/test_heap.cpp: it replaces operator new to
// count what is live and to fail allocations on request, so that running out of memory is tested
// on real allocations, with nothing in the product that a test switches.
#pragma once

#include <cstddef>

struct TestHeap {
    size_t live = 0;   // bytes allocated and not yet freed
    size_t peak = 0;   // the most live at once since it was last set
    long count = 0;    // allocations since it was last set to 0
    long failAt = -1;  // the allocation, counted from count == 0, that fails; -1: none
    // While nonzero, every allocation of at least this many bytes fails: a size that the program's
    // own bookkeeping never asks for, but that an evaluation of a long text must.
    size_t failFrom = 0;
    long refused = 0;  // allocations failed on request
};

extern TestHeap g_testHeap;

// Fails every allocation of at least `size` bytes while it lives.
class LargeAllocationsFail {
public:
    explicit LargeAllocationsFail(size_t size) { g_testHeap.failFrom = size; }
    ~LargeAllocationsFail() { g_testHeap.failFrom = 0; }
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;
};

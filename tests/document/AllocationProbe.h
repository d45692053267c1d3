// Watches the large blocks operator new hands out while a probe lives, and can make one of
// them fail as if memory ran out. The whole test binary's operator new goes through it.
#pragma once

#include <cstddef>

class CAllocationProbe
{
public:
    // Watches every block of at least nMinBytes; the nFailAt-th of them (counting from 1)
    // throws std::bad_alloc instead, none when nFailAt is 0.
    explicit CAllocationProbe(std::size_t nMinBytes, int nFailAt = 0);
    ~CAllocationProbe();
    CAllocationProbe(const CAllocationProbe&) = delete;
    CAllocationProbe& operator=(const CAllocationProbe&) = delete;

    // The watched blocks asked for, the failed one included.
    int Requests() const;
    // The most watched blocks alive at one time.
    int MostAlive() const;
};

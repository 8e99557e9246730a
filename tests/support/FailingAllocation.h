// Allocations made to fail on purpose, for the programs that test what the product does when
// memory runs short at any point: a program linking FailingAllocation.cpp has its operator
// new and delete replaced, and while an Arm lives on a thread the N-th allocation made on
// that thread fails (or every one from the N-th on).
#pragma once

namespace failing_allocation {

class Arm {
public:
    // n: the allocation that fails (1: the next one); onward: every one after it too.
    Arm(long n, bool onward);
    ~Arm();
    Arm(const Arm&) = delete;
    Arm& operator=(const Arm&) = delete;
};

// Whether an allocation was made to fail since the last Arm was made.
bool Failed();

} // namespace failing_allocation

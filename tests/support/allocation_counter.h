// Counts the allocations a test program makes while counting is on: a program that links
// allocation_counter.cpp gets its replacements of every form of operator new.
#pragma once

namespace orato::testing {

// Starts counting from zero.
void StartCountingAllocations();
// Stops, and gives the allocations made since the start.
int StopCountingAllocations();

}  // namespace orato::testing

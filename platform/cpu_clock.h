// The processor clock of the engine, the server library and the sparse
// FGLM module.
#pragma once

enum class Cpu_Of { self, children };

// Processor time (user plus system) in seconds: of this process, or of its
// children that have been waited for.
double cpu_seconds(Cpu_Of who = Cpu_Of::self);

// The processor's cycle counter where it has one (x86-64), else 0.
unsigned long long cycle_ticks();

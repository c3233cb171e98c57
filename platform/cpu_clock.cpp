/*
 * Adds user and system time from getrusage as seconds plus microseconds over 1e6, and reads the
 * x86-64 time-stamp counter directly.
 */
#include "platform/cpu_clock.h"

#include <sys/resource.h>
#ifdef __x86_64__
#include <x86intrin.h>
#endif

double cpu_seconds(Cpu_Of who) {
  struct rusage ru;
  getrusage(who == Cpu_Of::self ? RUSAGE_SELF : RUSAGE_CHILDREN, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

unsigned long long cycle_ticks() {
#ifdef __x86_64__
  return __rdtsc();
#else
  return 0;
#endif
}

#include "platform/cpu_clock.h"

#include <sys/resource.h>

double cpu_seconds(Cpu_Of who) {
  struct rusage ru;
  getrusage(who == Cpu_Of::self ? RUSAGE_SELF : RUSAGE_CHILDREN, &ru);
  return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
         static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

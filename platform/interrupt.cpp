/*
 * Turns SIGINT into a message and a flag. The message length is measured at installation, so the
 * handler itself just writes and stores; std::signal comes last, once its data are set.
 */
#include "platform/interrupt.h"

#include <unistd.h>

#include <cstring>

namespace {

volatile std::sig_atomic_t* interrupt_flag = nullptr;
const char* interrupt_message = "";
std::size_t interrupt_message_size = 0;

void catch_interrupt(int) {
  ssize_t r = write(STDERR_FILENO, interrupt_message, interrupt_message_size);
  (void)r;
  if (interrupt_flag != nullptr) *interrupt_flag = 1;
}

}  // namespace

void install_interrupt_flag(volatile std::sig_atomic_t* flag, const char* message) {
  interrupt_flag = flag;
  interrupt_message = message;
  interrupt_message_size = std::strlen(message);
  std::signal(SIGINT, catch_interrupt);
}

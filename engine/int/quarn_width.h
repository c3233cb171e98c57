// Widths and names of the integer build: 32-bit residues modulo batches of
// primes between 2^31 and 2^32, 16-bit exponent slots, prefix Quarn_int_.
#ifndef QUARN_WIDTH_H
#define QUARN_WIDTH_H

#include <cstdint>

#define QUARN_NS int_build
#define QUARN(name) Quarn_int_##name
#define QUARN_PREFIX "Quarn_int_"
#define QUARN_INTEGER_BUILD 1

namespace quarn {
inline namespace QUARN_NS {

using Dom = std::uint32_t;           // one residue
constexpr unsigned kDomBytes = 4;
constexpr unsigned kDomBits = 32;

// Exponents: 16-bit slots, two per 32-bit word.
constexpr unsigned kSlotBits = 16;
constexpr unsigned kSlotsPerWord = 2;
constexpr std::uint32_t kSlotMask = 0xFFFFu;
constexpr std::uint32_t kBorrowMask = 0x80008000u;  // a negative slot after subtraction
constexpr unsigned kExposBytes = 2;
constexpr unsigned kMaxDegree = 32767;              // largest step degree
constexpr unsigned kMaxExponent = 32767;            // largest exponent accepted from outside

// Replay record of this build.
constexpr int kRecordLibmode = 2;
constexpr const char* kRecordPrefix = "%squarn_record_";
constexpr const char* kRecordDisplayName = "see_Dpol_INT";  // the display the record calls on results

}  // namespace QUARN_NS
}  // namespace quarn

#endif

namespace quarn {
inline namespace QUARN_NS {
// Weight of exponent slot i (of nslots) in the monomial hash: the hash is
// the base-65536 number of the slots, read from slot 0, modulo the table size.
constexpr std::uint32_t hash_weight(unsigned i, unsigned nslots, std::uint32_t table) {
  std::uint64_t w = 1;
  for (unsigned j = i + 1; j < nslots; j++) w = (w * 65536u) % table;
  return (std::uint32_t)w;
}
}  // namespace QUARN_NS
}  // namespace quarn

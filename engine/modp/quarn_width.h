// Widths and names of the prime-field build: 16-bit residues modulo one
// prime below 65536, 8-bit exponent slots, prefix Quarn_.
#ifndef QUARN_WIDTH_H
#define QUARN_WIDTH_H

#include <cstdint>

#define QUARN_NS modp_build
#define QUARN(name) Quarn_##name
#define QUARN_PREFIX "Quarn_"
#define QUARN_INTEGER_BUILD 0

namespace quarn {
inline namespace QUARN_NS {

using Dom = std::uint16_t;
constexpr unsigned kDomBytes = 2;
constexpr unsigned kDomBits = 16;

// Exponents: 8-bit slots, four per 32-bit word.
constexpr unsigned kSlotBits = 8;
constexpr unsigned kSlotsPerWord = 4;
constexpr std::uint32_t kSlotMask = 0xFFu;
constexpr std::uint32_t kBorrowMask = 0x80808080u;
constexpr unsigned kExposBytes = 1;
constexpr unsigned kMaxDegree = 127;
constexpr unsigned kMaxExponent = 127;

constexpr int kRecordLibmode = 1;
constexpr const char* kRecordPrefix = "%squarn_record_modp_";
constexpr const char* kRecordDisplayName = "see_Dpol";  // the display the record calls on results

}  // namespace QUARN_NS
}  // namespace quarn

#endif

namespace quarn {
inline namespace QUARN_NS {
// Weight of exponent slot i in the monomial hash: 251^i modulo the table size.
constexpr std::uint32_t hash_weight(unsigned i, unsigned /*nslots*/, std::uint32_t table) {
  std::uint64_t w = 1;
  for (unsigned j = 0; j < i; j++) w = (w * 251u) % table;
  return (std::uint32_t)w;
}
}  // namespace QUARN_NS
}  // namespace quarn

/*
 * Pins the numeric message codes and the three sources of text for them: a debug lookup, the two
 * tables behind it and a short list of value names. Codes start at 1 in one table and at 100000 in
 * the other, and the lookup has to tell these ranges and the gaps around them apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "protocol/messages.h"

// Both ends of a channel exchange these numbers, so a code inserted in the middle of the enum
// would shift the later ones and break the protocol. Some names differ only in case yet have
// different numbers, such as 173 and 190.
TEST(Messages, CodesKeepTheirWireNumbers) {
  struct Case {
    Messages code;
    int number;
  } cases[] = {
      {MSG_TOV_UNKNOWN, 1},         {MSG_TOV_QUIT, 3},      {MSG_TOV_OK, 5},
      {MSG_TOV_int, 16},            {MSG_TOV_stream, 20},   {MSG_TOV_float, 24},
      {MSG_TOV_PID, 35},            {MSG_TOV_ARRAY_Indices, 42}, {MSG_TOV_Atome, 56},
      {MSG_TOV_Float, 78},          {MSG_TOV_Init, 94},     {MSG_TOV_set_offset, 173},
      {MSG_TOV_DUMP_MATRIX_RESULT_RAW, 188}, {MSG_TOV_SET_OFFSET, 190}, {MSG_TOV_GF4, 193},
      {MSG_ZQ_UNKNOWN, 100000},     {MSG_ZQ_ZQVERB, 100026}, {MSG_ZQ_int, 100028},
      {MSG_ZQ_OK, 100031},          {MSG_ZQ_RAFINE, 100047},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.code), c.number);
  static_assert(sizeof(Messages) == 4);
}

TEST(Messages, DebugNamesAtTheEdgesOfTheTables) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {1, "MSG_TOV_UNKNOWN"},
      {2, "MSG_TOV_INIT"},
      {3, " MSG_TOV_QUIT"},
      {124, " MSG_TOV_COMPUTE_A_NEW_GROEBNER_BASIS_WITH_HILBERT"},
      {125, "MSG_TOV_RMT_GROEBNER"},
      {188, "MSG_TOV_DUMP_MATRIX_RESULT_RAW"},
      {189, "??? in"},
      {193, "??? in"},
      {99999, "??? in"},
      {0, "??? ext"},
      {-5, "??? ext"},
      {100048, "??? ext"},
      {100000, "MSG_ZQ_UNKNOWN"},
      {100047, "MSG_ZQ_RAFINE"},
  };
  for (const Case& c : cases) EXPECT_STREQ(C__debugMessages(c.code), c.text) << c.code;
}

TEST(Messages, DebugTablesHaveTheirSizesAndBlanks) {
  int n = 0, blanks = 0;
  // The table ends with a null pointer. Its index starts at 0 and the codes at 1, hence the n + 1
  // below.
  for (; all_messages_tov[n] != nullptr; ++n) {
    std::string text = all_messages_tov[n];
    if (text[0] == ' ') ++blanks;
    // Every text names its own code.
    EXPECT_EQ(std::string(C__debugMessages(n + 1)), text);
  }
  EXPECT_EQ(n, 188);
  EXPECT_EQ(blanks, 85);
  int z = 0;
  while (all_messages_zq[z] != nullptr) {
    EXPECT_EQ(std::strchr(all_messages_zq[z], ' '), nullptr);
    ++z;
  }
  // 48 entries cover 100000 to 100047.
  EXPECT_EQ(z, 48);
}

TEST(Messages, ValueNames) {
  EXPECT_STREQ(Messages_to_String(8), "MSG_TOV_NIL");
  EXPECT_STREQ(Messages_to_String(1), "MSG_TOV_UNKNOWN");
  EXPECT_STREQ(Messages_to_String(26), "MSG_TOV_NOT_NIL");
  EXPECT_STREQ(Messages_to_String(100), "MSG_TOV_Constante");
  // Only some codes have a value name. 5 is a known message, yet it gets the fallback text.
  EXPECT_STREQ(Messages_to_String(5), "MSG ?");
  EXPECT_STREQ(Messages_to_String(100000), "MSG ?");
}

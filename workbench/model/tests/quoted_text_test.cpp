#include "workbench/model/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vz::model {
namespace {

#pragma GCC diagnostic push
// GCC 12 warns falsely of overlapping copies in std::string insert and replace once they are inlined.
#pragma GCC diagnostic ignored "-Wrestrict"
// Short texts whole; a long one its first 40 characters and its length,
// Cyrillic letters counted as one character each and never cut in two.
TEST(QuotedCellText, LongTextsShowTheirStartAndLength) {
  struct Case {
    const char* what;
    std::string text;
    std::string quoted;
  };
  const std::string digits40 = "1234567890123456789012345678901234567890";
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "ж";
  const Case cases[] = {
      {"empty", "", "«»"},
      {"short", "12.5", "«12.5»"},
      {"60 letters, whole", sixty, "«" + sixty + "»"},
      {"61 digits", digits40 + std::string(21, '7'), "«" + digits40 + "…» (всего знаков: 61)"},
      {"100001 digits", std::string("9") + std::string(100000, '0'),
       "«9" + std::string(39, '0') + "…» (всего знаков: 100001)"},
      {"61 Cyrillic letters", sixty + "ж", "«" + sixty.substr(0, 80) + "…» (всего знаков: 61)"},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedCellText(c.text), c.quoted) << c.what;
  // Without quotes, as an option's value is named: "KEY=start… (всего знаков: N)".
  EXPECT_EQ(shortenedText("12.5"), "12.5");
  EXPECT_EQ(shortenedText(sixty), sixty);
  EXPECT_EQ(shortenedText(std::string("9") + std::string(100000, '0')),
            "9" + std::string(39, '0') + "… (всего знаков: 100001)");
}

#pragma GCC diagnostic pop

}  // namespace
}  // namespace vz::model

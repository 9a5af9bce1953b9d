/*
 * Checks the two cell readers the sorter uses. ParseDateWithMask is run against a table of masks,
 * texts and expected seconds since 1 January 1970, where -1 marks a text with no valid date in
 * range. ParseDecimal is checked for float reading with a full stop, and for how it follows the C
 * runtime's numeric locale until UseFullStopDecimalPoint resets it.
 */
#include "sorting/cell_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace tallyfold {
namespace {

// What a text that is no valid date in range reads as.
constexpr std::int32_t Invalid = -1;

constexpr std::wstring_view DayFirst = L"%dd.%mm.%yyyy";
constexpr std::wstring_view DayFirstToSecond = L"%yyyy-%mm-%dd %hh:%ii:%ss";

struct DateCase {
  std::wstring_view mask;
  std::wstring_view text;
  std::int32_t value;
};

// Worked numbers: 19.01.2038 reads as 2147472000, which is 2147483647 (the largest 32-bit value)
// less 03:14:07, or 11647 seconds, so a second later that day or any later day has no value.
// 22.09.70 reads as 264 days of 86400 seconds, and the yearless mask reads the same, so a missing
// year counts as 1970.
constexpr DateCase DateCases[] = {
    {DayFirst, L"31.04.2018", Invalid},
    {DayFirst, L"29.02.2019", Invalid},
    {DayFirst, L"01.01.1969", Invalid},
    {DayFirst, L"20.01.2038", Invalid},
    {DayFirst, L"29.02.2020", 1582934400},
    {DayFirst, L"19.01.2038", 2147472000},
    {DayFirst, L"01.01.1970", 0},
    {DayFirst, L"22/09/2018", Invalid},
    {DayFirst, L"1.9.2018", 1535760000},
    {DayFirst, L"22.09.2018 ", Invalid},
    {DayFirst, L"22.09.", Invalid},
    {DayFirst, L"", Invalid},
    {L"", L"22.09.2018", Invalid},
    {L"%DD.%Mm.%YYYY", L"22.09.2018", 1537574400},
    {L"%dd/%mm/%yyyy", L"22/09/2018", 1537574400},
    {L"%mm-%dd-%yyyy", L"09-22-2018", 1537574400},
    {DayFirstToSecond, L"2038-01-19 03:14:07", 2147483647},
    {DayFirstToSecond, L"2038-01-19 03:14:08", Invalid},
    {DayFirstToSecond, L"2018-09-22 24:00:00", Invalid},
    {DayFirstToSecond, L"2018-09-22 14:60:00", Invalid},
    {L"%dd.%mm.%yy", L"22.09.18", 1537574400},
    {L"%dd.%mm.%yy", L"22.09.70", 22809600},
    {L"%dd.%mm.%yy", L"01.01.69", Invalid},
    // A "%" separator starts a token that names nothing: it stands for one character.
    {L"%dd%%mm%%yyyy", L"22%09%2018", Invalid},
    {L"%dd%x%mm", L"22.09", 22809600},
    {L"%dd%x", L"22", Invalid},
};

TEST(DateReading, EveryTextReadsWithItsMask) {
  for (const DateCase& date : DateCases) {
    SCOPED_TRACE(std::wstring(date.mask) + L" / " + std::wstring(date.text));
    EXPECT_EQ(ParseDateWithMask(date.mask, date.text), date.value);
  }
}

TEST(DecimalReading, ReadsLikeTheRuntimeWithAFullStop) {
  EXPECT_FLOAT_EQ(ParseDecimal(L"1.5"), 1.5F);
  EXPECT_FLOAT_EQ(ParseDecimal(L"  -2.25e2xyz"), -225.0F);
  EXPECT_FLOAT_EQ(ParseDecimal(L".5"), 0.5F);
  EXPECT_FLOAT_EQ(ParseDecimal(L"1,5"), 1.0F);
  EXPECT_EQ(ParseDecimal(L"abc"), 0.0F);
  EXPECT_EQ(ParseDecimal(L""), 0.0F);
  // 16777216 is 2 to the 24th, and a float's 24-bit significand leaves no room for the half, so
  // both texts give the same float.
  EXPECT_EQ(ParseDecimal(L"16777216.5"), ParseDecimal(L"16777216.0"));
  EXPECT_EQ(ParseDecimal(L"+INFINITY"), INFINITY);
  EXPECT_EQ(ParseDecimal(L"-infinity"), -INFINITY);
  EXPECT_TRUE(std::isnan(ParseDecimal(L"nAn")));
}

TEST(DecimalReading, TakesAFullStopOnceTheNumericLocaleIsSet) {
  // A locale whose decimal point is a comma, as a user's settings may give.
  if (setlocale(LC_NUMERIC, "German") == nullptr) {
    UseFullStopDecimalPoint();
    GTEST_SKIP() << "the runtime knows no German locale";
  }
  const float commaRead = ParseDecimal(L"1,5");
  UseFullStopDecimalPoint();
  EXPECT_FLOAT_EQ(commaRead, 1.5F);
  EXPECT_FLOAT_EQ(ParseDecimal(L"1.5"), 1.5F);
  EXPECT_FLOAT_EQ(ParseDecimal(L"1,5"), 1.0F);
}

}  // namespace
}  // namespace tallyfold

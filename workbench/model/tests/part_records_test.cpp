/*
 * Pins the exact results of the part-record model: how unset fields are marked, how record sets
 * are indexed and filled, and how surface, operation and dimension numbers turn into text and
 * back. The tests share no fixture or state, so they can run in any order. One value runs through
 * several of them: -11111 marks an unset field, is what an unreadable operation number parses to,
 * and becomes zeros inside a dimension key. Changing that marker therefore touches records,
 * parsing and keys together.
 */
#include "workbench/model/part_records.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace vz::model;

// Some fields are first given other values, so a field that merely starts out as the marker cannot
// pass for one the initialiser wrote. ROWID and sNear1 must come through unchanged: a caller that
// reuses a record still holds their old values after the call.
TEST(PartRecords, InitialisersSetEveryMarker) {
  TDimensionAndBienItemSet r;
  r.NOP = 10;
  r.NOM = "D25";
  r.ROWID = 4;
  r.DIMTEXTY0 = 3.0f;
  Init_DimensionAndBienItemSet(r);
  for (int v : {r.NOP, r.BIENBASE, r.DTYPE, r.NR, r.KR, r.DIR, r.ZNAK, r.SEQNO, r.TMAR, r.IDTTRRAW, r.GARANTGAUSS,
                r.GARANTMINMAX})
    EXPECT_EQ(v, -11111);
  for (const std::string& s : {r.BIENVALUE.str(), r.DNAME.str(), r.NOM.str(), r.BO.str(), r.HO.str(), r.IT.str(),
                               r.ZMIN.str(), r.RARZ.str(), r.TAG.str(), r.DWGNAME.str(), r.CAD_ID.str()})
    EXPECT_EQ(s, "-11111.0");
  // Exact float comparison works here because -11111 is a whole number small enough for a float to
  // hold without rounding.
  for (float f : {r.METRIX, r.unusedReal, r.DIMTEXTX, r.DIMTEXTY, r.TMARTEXTX, r.TMARTEXTY, r.DIMTEXTX0, r.DIMTEXTY0})
    EXPECT_EQ(f, -11111.0f);
  EXPECT_EQ(r.ROWID, 4) << "the row is left to the readers";

  TCTRline l;
  l.sID = 5;
  l.sNear1 = 3;
  Init_CTRline(l);
  EXPECT_EQ(l.sID, -11111);
  EXPECT_EQ(l.sOper, -11111);
  EXPECT_EQ(l.x2, -11111.0f);
  EXPECT_EQ(l.sRough, "-11111.0");
  EXPECT_EQ(l.sNear1, 3);
}

TEST(PartRecords, MarkersAndTextCapacity) {
  // Unset is judged with a tolerance: -11110.95 lies 0.05 from the marker and still counts as
  // unset, while -11110.8 lies 0.2 away and counts as a value.
  EXPECT_TRUE(isSetReal(-11110.8));
  EXPECT_FALSE(isSetReal(-11111.0f));
  EXPECT_FALSE(isSetReal(-11110.95));
  EXPECT_FALSE(isSetText(NOT_SET_TEXT));
  TModelstring50 s = std::string(60, 'x');
  EXPECT_EQ(s.size(), 50u);
  // Each Ж takes two bytes in UTF-8, so the expected text of 30 Latin and 20 Cyrillic letters is
  // 50 characters but 70 bytes. A limit counted in bytes would keep only 10 of the Ж.
  std::string longText(30, 'a'), kept(30, 'a');
  for (int i = 0; i < 40; ++i) longText += "Ж";
  for (int i = 0; i < 20; ++i) kept += "Ж";
  TModelstring50 cyr = longText;
  EXPECT_EQ(cyr.str(), kept) << "cut by characters, never inside one";
  TModelstring255 d = std::string(300, 'y');
  EXPECT_EQ(d.size(), 255u);
}

TEST(PartRecords, RecordSetIsCheckedAndOneBased) {
  auto set = std::make_unique<Tarr_ALL_DimensionAndBienSet>();
  set->at(1).NOP = 7;
  set->at(1600).NOP = 8;
  EXPECT_EQ(set->items.front().NOP, 7);
  EXPECT_EQ(set->items.back().NOP, 8);
  EXPECT_THROW(set->at(0), std::out_of_range);
  EXPECT_THROW(set->at(1601), std::out_of_range);
}

// A set makes its records on the first write; until then every record reads
// as a fresh one, and the set equals a set whose records are made but fresh.
TEST(PartRecords, RecordSetMakesItsRecordsOnFirstWrite) {
  auto unmade = std::make_unique<Tarr_ALL_DimensionAndBienSet>();
  EXPECT_TRUE(unmade->items.empty());
  // The const reference selects the reading at(). Calling at() through the non-const pointer would
  // make the records and defeat the emptiness check that follows.
  const Tarr_ALL_DimensionAndBienSet& reader = *unmade;
  EXPECT_EQ(reader.at(1600), TDimensionAndBienItemSet{});
  EXPECT_THROW(reader.at(1601), std::out_of_range);
  EXPECT_TRUE(unmade->items.empty()) << "reading makes nothing";

  auto made = std::make_unique<Tarr_ALL_DimensionAndBienSet>();
  // Asking for one record through the non-const at() makes all CAPACITY of them, even though
  // nothing is assigned to it.
  made->at(800);
  EXPECT_EQ(made->items.size(), std::size_t(Tarr_ALL_DimensionAndBienSet::CAPACITY));
  // Both orders are compared because the set without records may stand on either side; comparing
  // the item containers directly would find 0 records against 1600.
  EXPECT_TRUE(*made == *unmade && *unmade == *made);
  made->at(800).DNAME = "A1";
  EXPECT_FALSE(*made == *unmade);
  EXPECT_FALSE(*unmade == *made);
  *unmade = *made;
  EXPECT_EQ(unmade->at(800).DNAME, "A1");
}

TEST(PartRecords, SurfaceTypes) {
  EXPECT_EQ(GetSURFliteralType(1), "ЛВ");
  EXPECT_EQ(GetSURFliteralType(13), "ВАЛ");
  EXPECT_EQ(GetSURFliteralType(40), "СТЫК");
  EXPECT_EQ(GetSURFliteralType(3), "???");
  // The lookup takes the literal exactly as spelled: lower case or a leading blank finds no type
  // and gives 0.
  EXPECT_EQ(Get_SURF_Type_Via_Literal("лв"), 0);
  EXPECT_EQ(Get_SURF_Type_Via_Literal("ПОВ"), 199);
  EXPECT_EQ(Get_SURF_Type_Via_Literal(" ПР"), 0);
  // A stored code is the type its literal shows: the older codes 9 to 14 are
  // 1 ЛВ, 2 ОТВ, 4 ОСЬ, 6 ПР and 7 ВАЛ; the seven types and codes of no type
  // stand as they are.
  const std::pair<int, int> codes[] = {{9, 1},   {10, 2},    {11, 4}, {12, 6}, {13, 7},  {14, 7}, {1, 1},  {6, 6},
                                       {40, 40}, {199, 199}, {3, 3},  {8, 8},  {15, 15}, {0, 0},  {-1, -1}};
  for (const auto& [code, type] : codes) {
    EXPECT_EQ(Surf_Type_Of_Code(code), type) << code;
    EXPECT_EQ(isKnownSurfType(Surf_Type_Of_Code(code)), GetSURFliteralType(code) != "???") << code;
  }
}

// A number splits into thousands and base, 3012 into 3000 and 12. The parts do not always add back
// up: 4012 gives base 12 but thousands 0. Negative numbers are not split.
TEST(PartRecords, SurfaceNumbers) {
  EXPECT_EQ(GetSurfID_Base(3012), 12);
  EXPECT_EQ(GetSurfID_Thousands(3012), 3000);
  EXPECT_EQ(GetSurfID_Thousands(4012), 0);
  EXPECT_EQ(GetSurfID_Base(4012), 12);
  EXPECT_EQ(GetSurfID_Base(-1012), -1012);
  EXPECT_EQ(GetSurfID_Base(12), 12);
  EXPECT_TRUE(IsSurfID_1000_or_2000(2005));
  EXPECT_FALSE(IsSurfID_1000_or_2000(3005));
  EXPECT_TRUE(IsSurfID_3000(3005));
  EXPECT_FALSE(IsSurfID_3000(-3005));
}

TEST(PartRecords, OperationNumbers) {
  struct Case {
    const char* text;
    int want;
  };
  // Entries that look alike differ in alphabet. A capital K in either alphabet or a small Latin k
  // makes the number negative, but a small Cyrillic к makes the text unreadable. A minus sign
  // beside the letter does not cancel it, so "-5K" is -5, and a K without digits gives 0.
  const Case cases[] = {
      {"15К", -15}, {"15K", -15}, {"15k", -15}, {"K", 0},    {"abc", -11111}, {"15к", -11111},
      {"10", 10},   {"", 0},      {" 7 ", 7},   {"К5К", -5}, {"-5K", -5},
  };
  for (const auto& c : cases) EXPECT_EQ(Get_OPER_NUMBER_From_STR(c.text), c.want) << c.text;

  EXPECT_EQ(Get_OPER_Alias(-1000), "Чертеж");
  EXPECT_EQ(Get_OPER_Alias(5), "Оп. 0005");
  // The sign moves into a trailing K and the digits are padded to four; 12345 is longer and is not
  // cut. Get_STR_OPER_NUMBER uses the same K without padding.
  EXPECT_EQ(Get_OPER_Alias(-5), "Оп. 0005K");
  EXPECT_EQ(Get_OPER_Alias(-7), "Оп. 0007K");
  EXPECT_EQ(Get_OPER_Alias(12345), "Оп. 12345");
  EXPECT_EQ(Get_STR_OPER_NUMBER(-5), "5K");
  EXPECT_EQ(Get_STR_OPER_NUMBER(10), "10");

  EXPECT_EQ(Get_OPER_only("10"), "10");
  EXPECT_EQ(Get_SEQNO_only("10"), "");
  // The split is at the first point only, so the rest, "2.1", keeps its own point.
  EXPECT_EQ(Get_OPER_only("10.2.1"), "10");
  EXPECT_EQ(Get_SEQNO_only("10.2.1"), "2.1");
}

TEST(PartRecords, GenericDimensionKey) {
  // The key is the operation in five characters, then NR, KR and the surface in four digits each:
  // 00010, 0003, 0005, 0012. A minus sign uses one of the five, giving -0010, and an unset NR is
  // written as 0000. A six-digit operation is not cut, so the key grows from 17 to 18 characters
  // and the later parts shift.
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(10, 3, 5, 12), "00010000300050012");
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(-10, 3, 5, 12), "-0010000300050012");
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(10, -11111, 5, 12), "00010000000050012");
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(-1000, 3, 5, 12), "-1000000300050012");
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(12345, 3, 5, 12), "12345000300050012");
  EXPECT_EQ(get_Dim_Generic_STR_ID_via_OPER_RAW_and_NR_KR_Surfs(123456, 3, 5, 12), "123456000300050012");
}

TEST(PartRecords, SmallTests) {
  // Every bit of the second argument must be present in the first: 7 contains both bits of 5, 4
  // lacks the lowest one, and an empty mask is met by any value.
  EXPECT_TRUE(IsFlagsSet(5, 0));
  EXPECT_TRUE(IsFlagsSet(7, 5));
  EXPECT_FALSE(IsFlagsSet(4, 5));
  EXPECT_TRUE(IsCommentStr("a*b"));
  EXPECT_FALSE(IsCommentStr("ab"));
  EXPECT_TRUE(Is_Old_Runout_Kind("РБ"));
  EXPECT_TRUE(Is_Old_Runout_Kind("Б,ТБ"));
  EXPECT_FALSE(Is_Old_Runout_Kind(""));
  EXPECT_FALSE(Is_Old_Runout_Kind("XX"));
  EXPECT_TRUE(IsRezLine_With_Marked_WarnCode("line W400 here"));
  EXPECT_FALSE(IsRezLine_With_Marked_WarnCode("line w400"));
}

TEST(PartRecords, VersionTexts) {
  EXPECT_EQ(detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8(),
            "VORTENA-Z-u ver.13.9 - февраль 2026 (16-02-2026)");
  // The month in words is the build date's month and year, in every version text.
  static const char* const months[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                       "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};
  const std::string date(VORTENA_BUILD_DATE);
  ASSERT_EQ(date.size(), 10u);
  const int month = std::stoi(date.substr(3, 2));
  // These range checks must stop the test before months[month - 1] is read, as a month of 0 or 13
  // would index outside the array. Month 02 picks index 1, "февраль", and the text from position 6
  // supplies the year.
  ASSERT_GE(month, 1);
  ASSERT_LE(month, 12);
  const std::string words = std::string(months[month - 1]) + " " + date.substr(6);
  EXPECT_EQ(VORTENA_BUILD_MONTH, words);
  for (const std::string_view text : {VORTENA_NAME_AND_VERSION, VORTENA_CAPTION_VERSION}) {
    EXPECT_NE(text.find(words), std::string_view::npos) << text;
  }
  // The month is written in Cyrillic letters only: no Latin letter slipped in between code pages.
  for (const char c : VORTENA_BUILD_MONTH) EXPECT_FALSE(std::isalpha(static_cast<unsigned char>(c))) << c;
  EXPECT_NE(VORTENA_NAME_AND_VERSION.find("(" + date + ")"), std::string_view::npos);
  EXPECT_EQ(detail::GET_1string_VNVX_NAME_MIRSEL_AND_VERSION_UTF8(),
            detail::GET_VORTENA_NAME_AND_VERSION_FOR_VORTENA_OPT_UTF8() + " " + detail::GET_MIRSEL_COPYRIGHTS_UTF8());
}

/*
 * Collects the control-card items of the technology lines in numbered lists that grow by one place
 * per item. rozuKK turns a line into a runout item, a dimension item, both or neither and stores
 * them in KK_TABLES; a dimension also fills the record of the same number in KK_ITEM_RECORDS,
 * which the designation and range look-ups read. Lists and counters are global, so
 * clearControlCard has to run before a new set of lines, or the numbering carries on.
 */
#include "kernel/input/control_card.h"

#include "kernel/frame/array_utils.h"
#include "kernel/frame/edit_format.h"
#include "kernel/frame/format_catalogue.h"
#include "kernel/frame/free_format.h"
#include "kernel/frame/options.h"
#include "kernel/frame/run_startup.h"
#include "kernel/frame/text_lib.h"
#include "kernel/input/decoders.h"
#include "kernel/input/dim_types.h"
#include "kernel/input/runout_table.h"
#include "kernel/input/technology_tables.h"

#include <algorithm>
#include <cmath>

namespace vz::kernel::input {

using frame::ErrC;
using frame::ErrI;
using frame::ErrR;
using frame::Opt;

KkTables KK_TABLES;
// Shares its index with KK_TABLES. A runout item takes a number but writes no record, so its place
// keeps the defaults (direction 0, row 0, blank letter).
frame::CheckedList<KkItemRecord, 0, kKkCapacity> KK_ITEM_RECORDS{"KK_ITEM_RECORDS", drawingListOutOfRange};

namespace {

int previousItemOperation = -10000;  // operation of the previous dimension item
// Counts dimension items over consecutive lines of one operation; runout items do not count.
// Operations 5, 5, 7, 5 give 1, 2, 1, 1, because a return to an earlier operation starts afresh.
int countInOperation = 0;

void debugLine(const std::string& line) {
  if (frame::DebugSwitch) frame::writeDebugLine(line);
}

// The factor is the one DecodNom delivers with the nominal. Whatever matches none of the three
// values, the default 1 included, counts as 'L'.
char letterOf(float factor) {
  if (frame::EQreal(factor, 2.0f)) return 'D';
  if (frame::EQreal(factor, -2.0f)) return 'T';
  if (frame::EQreal(factor, -1.0f)) return 'R';
  return 'L';
}

}  // namespace

// Resets the numbering together with the lists, since a kept previousItemOperation would let the
// first new item continue an old count. KKOPERNUM is not touched here.
void clearControlCard() {
  KK_TABLES = KkTables{};
  KK_ITEM_RECORDS.fill(KkItemRecord{});
  previousItemOperation = -10000;
  countInOperation = 0;
}

// The runout is appended before the dimension, so a line with both leaves IKKK at the dimension:
// with 4 items present they become 5 and 6, and IKKK is 6. If nothing is appended, IKKK is the
// count so far. The checks on surfaces, texts and deviations raise messages but do not skip the
// item.
void rozuKK(int& IKKK, int RNop, int RdotNop, int BR, std::string_view runoutText, int NR, int KR, int Rdr,
            std::string_view nominalText, float RBO, float RHO, std::string_view CKT4, int RKT, int NLitem, int row) {
  KkTables& k = KK_TABLES;
  if (frame::DebugSwitch) {
    debugLine("****rozuKK****");
    debugLine("RNop,RdotNop,BR,NR,KR,Rdr,PrinKK: " + std::to_string(RNop) + " " + std::to_string(RdotNop) + " " +
              std::to_string(BR) + " " + std::to_string(NR) + " " + std::to_string(KR) + " " + std::to_string(Rdr) +
              " " + std::to_string(frame::PrinKK));
    debugLine(" CKT4, RKT, NLitem: " + std::string(CKT4) + " " + std::to_string(RKT) + " " + std::to_string(NLitem));
  }
  IKKK = k.IKK;
  // Outside runout mode a line with BR > 0 and NR = 0 appends nothing and raises no T661 either,
  // since that message needs both to be 0.
  const bool runoutItem = Opt.PRINBIEN == 1 && BR > 0;
  const bool dimItem = NR > 0;
  // A full table keeps its items; what a line brings beyond them is refused.
  auto refuseWhenFull = [&] {
    if (k.IKK < kKkCapacity) return false;
    raiseDrawingMessage("T155", {ErrI(1, Rdr), ErrI(2, kKkCapacity)}, row, 0);
    return true;
  };
  if (refuseWhenFull()) return;
  if (BR == 0 && NR == 0) raiseDrawingMessage("T661", {ErrI(1, RNop)}, row, TTR_COLS(kTtrFieldStart));
  if (runoutItem) {
    debugLine(frame::utf8To866("Задана погр. базирования в KK"));
    if (BR == KR) raiseDrawingMessage("T658", {ErrI(1, RNop)}, row, TTR_COLS(kTtrFieldEnd));
    const int i = ++k.IKK;
    IKKK = k.IKK;
    // The runout item sets neither BOK nor HOK; they stay at the 0 left by the last clearing.
    k.DrK(i) = 99;
    k.NopK(i) = RNop;
    k.NopSubK(i) = RdotNop;
    k.THK(i) = BR;
    k.TKK(i) = KR;
    k.TTRk(i) = row;
    float value = 0.0f, factor = 1.0f;
    const std::string text(frame::trimBoth(runoutText));
    // Any return but 1 counts as undecodable. Value and factor are stored below in either case,
    // starting from 0 and 1.
    if (DecodNom(text, factor, value) != 1 || value > kRunoutValueMax)
      raiseDrawingMessage("T202", {ErrC(1, runoutText), ErrI(2, BR), ErrI(3, KR), ErrI(4, RNop)}, row,
                          TTR_COLS(kTtrFieldRunout));
    k.PK(i) = value;
    k.TcoffK(i) = factor;
  }
  if (dimItem) {
    // The runout item of the line may have taken the last place.
    if (refuseWhenFull()) return;
    debugLine(frame::utf8To866("Задан размер в KK"));
    if (NR == KR) raiseDrawingMessage("T659", {ErrI(1, RNop), ErrI(2, NR), ErrI(3, KR)}, row, TTR_COLS(kTtrFieldEnd));
    const int i = ++k.IKK;
    IKKK = k.IKK;
    k.DrK(i) = Rdr;
    k.NopK(i) = RNop;
    k.NopSubK(i) = RdotNop;
    k.THK(i) = NR;
    k.TKK(i) = KR;
    k.TTRk(i) = row;
    if (RNop != previousItemOperation) {
      countInOperation = 0;
      previousItemOperation = RNop;
    }
    ++countInOperation;
    // A row outside the column range loses only this entry; the item itself is still stored.
    if (row >= 1 && row <= kTtrColumnCapacity) KKOPERNUM(row) = countInOperation;
    float value = 0.0f, factor = 1.0f;
    if (DecodNom(frame::trimBoth(nominalText), factor, value) != 1)
      raiseDrawingMessage("T201", {ErrC(1, nominalText), ErrI(2, NR), ErrI(3, KR), ErrI(4, RNop)}, row,
                          TTR_COLS(kTtrFieldNominal));
    k.PK(i) = value;
    k.TcoffK(i) = factor;
    k.BOK(i) = RBO;
    k.HOK(i) = RHO;
    // The upper deviation must be strictly above the lower and neither may exceed 61 in magnitude.
    // 0.1 / -0.1 passes and 0.2 / 0.2 is reported; 0 / 0 would fail as well, but the next
    // condition exempts it.
    const bool bad = std::fabs(RHO) > 61.0f || RBO <= RHO || std::fabs(RBO) > 61.0f;
    if (bad && (RBO != 0.0f || RHO != 0.0f))
      raiseDrawingMessage("T213", {ErrI(1, NR), ErrI(2, KR), ErrI(3, RNop), ErrR(4, RHO), ErrR(5, RBO)}, row,
                          TTR_COLS(kTtrFieldDeviations));
    KkItemRecord& r = KK_ITEM_RECORDS(i);
    r.operation = RNop;
    r.direction = Rdr;
    r.startSurface = NR;
    r.endSurface = KR;
    r.nominal = value;
    r.nominalText = frame::fitWidth(nominalText, 12);
    r.upper = RBO;
    r.lower = RHO;
    r.RKT = RKT;
    r.CKT4 = frame::fitWidth(CKT4, 4);
    r.NLitem = NLitem;
    r.row = row;
    // The letter must be set first, because the type code is derived from it.
    r.typeLetter = letterOf(factor);
    r.typeCode = DimTypeByLetter(r.typeLetter);
  }
}

// Item 12 with letter D gives "Dk12" and a blank; item 400 fills all five places.
void DimTypeCtrl(std::string& text, int k) {
  std::string s;
  s += KK_ITEM_RECORDS(k).typeLetter;
  s += 'k';
  s += std::string(frame::trimLeft(frame::IntToStr(k)));
  text = frame::fitWidth(s, 5);
  debugLine(" DimTypeCtrl:" + text + "!");
}

// The range may enclose items of other directions: if items 3 and 5 match and 4 does not, the
// result is 3..5, so a caller has to test each item again. The start values make a loop from first
// to last run zero times when nothing matches.
void FindKKItemRange(int d, int r0, int r1, int& first, int& last) {
  first = 10000;
  last = 0;
  for (int k = 1; k <= KK_TABLES.IKK; ++k) {
    const KkItemRecord& r = KK_ITEM_RECORDS(k);
    if (r.direction == d && r.row > r0 && r.row <= r1) {
      first = std::min(first, k);
      last = std::max(last, k);
    }
  }
}

void DEBUG_PRINT_IKR_IKRK_IKK(std::int32_t mark) {
  const KkTables& k = KK_TABLES;
  const std::string head = " *&* ACADKK_M.DEBUG_PRINT_IKR_IKRK_IKK: ";
  auto start = [&] {
    frame::FreeLine l;
    l.int4(mark);
    return l;
  };
  {
    frame::FreeLine l = start();
    l.text(head + "=").text("DET_RING:").int2(k.DET_RING).text("CNTRL_K_RING:").int2(k.CNTRL_K_RING);
    l.text("CNTRL_K_ALL:").int2(k.IKK).text("DET_K_wZ:").int2(k.DET_K_wZ).text(" PrinBien:").int2(Opt.PRINBIEN);
    l.text(" PrinKK:").int2(frame::PrinKK);
    frame::writeLogLine(l.line());
  }
  auto ints = [&](const char* label, const auto& list) {
    frame::FreeLine l = start();
    l.text(head + label);
    // Always the first ten places, whatever the item count.
    for (int i = 1; i <= 10; ++i) l.int2(list(i));
    frame::writeLogLine(l.line());
  };
  ints("KKH:", k.KKH), ints("KKK:", k.KKK), ints("KOH:", k.KOH), ints("KOK:", k.KOK), ints("THK:", k.THK);
  ints("TKK:", k.TKK), ints("NOPK :", k.NopK), ints("NOPKO:", k.NOPKO), ints("TTRK :", k.TTRk);
  auto reals = [&](const char* label, const auto& list) {
    frame::FreeLine l = start();
    l.text(label);
    for (int i = 1; i <= kKkRingCapacity; ++i) {
      l.real(list(i));
      // The list ends at its first zero, which is itself printed: 0.1, 0.2, 0 gives three numbers.
      if (list(i) == 0.0f) break;
    }
    frame::writeLogLine(l.line());
  };
  reals("DopUr :", k.DopUr), reals("DopUrK:", k.DopUrK);
  frame::writeLogLine(" *&* ACADKK_M.DEBUG_PRINT_IKR_IKRK_IKK ------------------------------------------");
}

}  // namespace vz::kernel::input

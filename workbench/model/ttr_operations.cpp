#include "workbench/model/ttr_operations.h"

#include "workbench/model/os/dialog_service.h"
#include "workbench/model/part_records.h"

namespace vz::model {

namespace {

// A cone group: two parts "(+a,+b)", three parts closed by the plain surface
// x that follows them "(+a,+b,c,x)".
std::string coneText(const TIntArr& group, std::int32_t x) {
  if (group.size() == 2) return "(+" + std::to_string(group[0]) + ",+" + std::to_string(group[1]) + ")";
  if (group.size() == 3)
    return "(+" + std::to_string(group[0]) + ",+" + std::to_string(group[1]) + "," + std::to_string(group[2]) + "," +
           std::to_string(x) + ")";
  os::ShowMessage_and_LOG("ERROR CONE to Contour");
  return "";
}

}  // namespace

std::string GetContourListFromIntArr(const TIntArr& numbers) {
  TIntArr group;
  std::string result;
  for (std::int32_t x : numbers) {
    const std::int32_t h = GetSurfID_Thousands(x);
    if (h != 0) {
      group.push_back(x);
      if (group.size() >= 2 && h == 1000) {
        group.pop_back();
        result += coneText(group, x) + ",";
        group.assign(1, x);
      }
      continue;
    }
    const bool closesThree = group.size() == 3;
    if (!group.empty()) result += coneText(group, x) + ",";
    if (!closesThree) result += std::to_string(x) + ",";
    group.clear();
  }
  if (!group.empty()) {
    result += coneText(group, numbers.empty() ? 0 : numbers.back());
  } else if (!result.empty()) {
    result.pop_back();
  }
  return result;
}

}  // namespace vz::model

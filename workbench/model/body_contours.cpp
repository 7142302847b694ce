/*
 * Reads a contour file block by block into the contour model of the model state and, when asked,
 * passes the same lines on to the OpenSCAD builder in force. The loading function clears the
 * model, then drives one loader object through begin, line and end for each block; a final pass
 * computes extents and length ratios once all lines are there. Reading faults and exceeded
 * capacities travel as one exception type and end in the same error result. The model, the main
 * axis direction and the installed builder are shared state, so a load replaces what the board was
 * showing.
 */
#include "workbench/model/body_contours.h"

#include "workbench/model/dim_link_graphs.h"
#include "workbench/model/model_state.h"
#include "workbench/model/service_files.h"
#include "workbench/os/dialog_service.h"
#include "workbench/os/log.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vz::model {

namespace {

constexpr std::string_view kCaption = "Загрузка модели контура.";
constexpr std::string_view kBadModel =
    "Ошибка интерпретации файла-модели описания Контура детали!\n"
    "Выполните повторную генерацию эскиза ДЕТАЛИ или технологических эскизов.";
constexpr std::string_view kNoAxis =
    "Ошибка!: \nВ составе поверхностей ДЕТАЛИ ОСЬ не обнаружена!\n"
    "Для ПЛОСКОЙ ДЕТАЛИ не обнаружена корректная поверхность НИЗ(ЛВ): ";
constexpr std::string_view kFlatFirstNotBottom = "Предупреждение: Для плоской детали тип 1-ой поверхности не ЛВ.";

// The builder in force while none is installed: it does nothing and holds
// nothing, so one constant object serves every state.
TOpenSCADBuilder& nullBuilder() {
  static TOpenSCADBuilder builder;
  return builder;
}

bool contains(const std::vector<std::int32_t>& a, std::int32_t v) {
  return std::find(a.begin(), a.end(), v) != a.end();
}

// The application's message box, also written to the log as every message is.
void showBox(std::string_view text) {
  os::App_MessageBox(kCaption, text, 0);
  os::logLine(std::string(kCaption) + ": " + std::string(text));
}

// Throws the type the file reader's faults are caught as, so Load_CTR_Contours_Model handles a
// full list and an unreadable line in one place.
void capacityFault(const std::string& what) { throw ContourReadError(CTR_MODEL_LOAD_ERROR, what); }

void addOnce(std::vector<std::int32_t>& list, std::int32_t v, std::size_t capacity, const char* what) {
  // A duplicate is dropped before the size is looked at, so a list that is exactly full still
  // accepts a surface it already holds.
  if (contains(list, v)) return;
  if (list.size() >= capacity)
    capacityFault(std::string("Модель контура: больше ") + std::to_string(capacity) + " " + what);
  list.push_back(v);
}

// The state of one load: the block being read and the body under way.
class ModelLoader {
 public:
  ModelLoader(TCTR_Filter filter, bool build, const std::vector<std::string>& seqTexts)
      : m_filter(filter), m_build(build), m_seqTexts(seqTexts), m_b(currentOpenSCADBuilder()) {}

  void beginBlock(const TCTRheader& h);
  void takeLine(TCTRline line);
  void endBlock();

 private:
  void bodyLine(const TCTRline& l);
  void closeContour(const std::string& text);
  void registerPartLine(const TCTRline& l);
  void firstPartSurface(const TCTRline& l);
  std::string pointListText(bool withoutNewest) const;

  TCTR_Filter m_filter;
  bool m_build;
  const std::vector<std::string>& m_seqTexts;
  TOpenSCADBuilder& m_b;
  TSurfAndCTRdef& m_model = modelState().CTR_Contours_Model;

  std::int32_t m_oper = 0;
  int m_n = 0;                         // builder list of the block
  int m_c = 0;                         // contour under way in the body
  std::vector<std::int32_t> m_points;  // surfaces of the contour under way
  bool m_hasFirst = false;             // the remembered first part surface
  TCTRline m_first;
  int m_orientation = NOT_SET_INT;
  // The lower corner of the axis that opened the contour; it is subtracted from the points
  // bodyLine hands over, so they are relative to that corner.
  float m_dX = 0, m_dY = 0;
  TPointF m_lastPoint{0, 0};
};

// When a change of contour closes the previous one, bodyLine has already appended the surface that
// starts the next; `withoutNewest` leaves that surface out of the closing text.
std::string ModelLoader::pointListText(bool withoutNewest) const {
  TIntArr a(m_points.begin(), m_points.end());
  return ArrToStr(a, static_cast<int>(a.size()) - (withoutNewest ? 2 : 1));
}

void ModelLoader::beginBlock(const TCTRheader& h) {
  // The header's maxima are only a start: finishModel widens them by the lines actually read.
  m_model.MaxX = h.MAXpointX;
  m_model.MaxY = h.MAXpointY;
  m_oper = h.operationID;
  if (m_build) {
    // Counted up before use, so the builder's lists are numbered from 1 in step with the blocks of
    // the file.
    ++m_n;
    m_c = 0;
    m_points.clear();
  }
  m_orientation = NOT_SET_INT;
  if (m_model.OperIDs.size() >= TSurfAndCTRdef::MaxBlocks)
    capacityFault("Модель контура: больше " + std::to_string(TSurfAndCTRdef::MaxBlocks) + " блоков");
  m_model.OperIDs.push_back(h.operationID);
  m_hasFirst = false;
}

// Ends the contour at the end point of its last drawn line, labelled with the contour's first
// surface, and closes the builder's module. The order matters: the point belongs inside the
// module.
void ModelLoader::closeContour(const std::string& text) {
  const std::string first = m_points.empty() ? std::string() : std::to_string(m_points.front());
  m_b.Add_OpenSCAD_Contour_Point(m_n, first + " ОСЬ", NOT_SET_INT, false, m_orientation == 1, "", m_lastPoint.x,
                                 m_lastPoint.y);
  m_b.End_OpenSCAD_Solid_Module(m_n, m_c, text);
}

void ModelLoader::bodyLine(const TCTRline& l) {
  if (m_orientation == NOT_SET_INT) m_orientation = l.coordDir;
  if (m_points.size() >= TSurfAndCTRdef::MaxSurfs) capacityFault("Модель контура: больше 300 точек контура тела");
  m_points.push_back(l.sID);
  // Surfaces 1, 2 of contour 1 followed by surface 3 of contour 2: the list is 1, 2, 3 here,
  // contour 1 is closed with 1, 2, m_c becomes 2 and the list restarts with 3 alone. Since m_c
  // goes up by one and is not set from the line, the contour numbers of a block are expected to
  // run 1, 2, 3 in file order.
  if (l.sContour != m_c) {
    if (m_c != 0) closeContour("//H " + SubCTRname(m_c - 1) + pointListText(true));
    ++m_c;
    m_points.assign(1, l.sID);
  }
  const bool firstEntry = m_points.size() == 1;
  // takeLine registers a line after drawing it, so m_hasFirst is still false when the part's first
  // surface arrives. The test holds only for a later line of the same surface with attributes set;
  // such an axis is drawn as a point and does not open a contour.
  const bool isFirstPart = m_hasFirst && l.sID == m_first.sID && l.sAttr != 0;
  if (l.sType == SURF_AXIS && firstEntry && !isFirstPart) {
    // The axis that opens a contour gives the contour's offsets and no point.
    m_orientation = l.coordDir;
    m_dX = std::min(l.x1, l.x2);
    m_dY = std::min(l.y1, l.y2);
    m_b.Add_OpenSCAD_Contour_Offset_Vars(m_n, m_c, m_dX, m_dY);
    m_b.Begin_OpenSCAD_Solid_Module(m_n, m_c, m_oper, m_orientation == 1);
    return;
  }
  float rx = 0, ry = 0;
  // Contours[0] is filled by registerPartLine, so the main contour's lines must precede those of
  // the sub-contours for a shared bore to be recognised.
  const bool corrected = l.sContour != 1 && !m_model.Contours.empty() && contains(m_model.Contours[0].SurfIDs, l.sID) &&
                         l.sType == SURF_HOLE;
  if (corrected) {
    // A bore of a sub-contour that the main contour shares: its points are
    // moved onto the circle of the main body.
    const bool alongX = modelState().MainAxe_Horizontal;
    const double d = alongX ? std::fabs(static_cast<double>(l.x2) - l.x1) : std::fabs(static_cast<double>(l.y2) - l.y1);
    const double e = alongX ? std::fabs(static_cast<double>(l.y1)) : std::fabs(static_cast<double>(l.x1));
    // With the line's length d = 3 and its distance from the axis e = 5, the shift is 5 - sqrt(25
    // - 9) = 1. A line longer than that distance has no such point on the circle and is shifted by
    // the whole e.
    const double r = d > e ? e : e - std::sqrt(std::fabs(e * e - d * d));
    (alongX ? ry : rx) = static_cast<float>(r);
    m_b.Add_OpenSCAD_Contour_Line(m_n, "// Пересечение с телом главного контура требует коррекции: rx=" +
                                           FloatToStrVOR(rx, "#.##") + " ry=" + FloatToStrVOR(ry, "#.##"));
  }
  std::string mark;
  if (IsFlagsSet(l.sAttr, CTR_ATTR_XTO)) mark = "XTO";
  if (IsFlagsSet(l.sAttr, CTR_ATTR_COAT)) mark = "COAT";
  const bool machined = IsFlagsSet(l.sAttr, CTR_ATTR_MACHINED);
  const bool swap = m_orientation == 1;
  // The line's start point is given now. Its end is only remembered, since the next line's start
  // normally continues from it and closeContour or endBlock needs it for the last point.
  m_b.Add_OpenSCAD_Contour_Point(m_n, std::to_string(l.sID), l.sType, machined, swap, mark, l.x1 - m_dX - rx,
                                 l.y1 - m_dY - ry);
  m_lastPoint = {l.x2 - m_dX - rx, l.y2 - m_dY - ry};
  if (corrected)
    m_b.Add_OpenSCAD_Contour_Point(m_n, std::to_string(l.sID) + " коррекция пересечения тел", l.sType, machined, swap,
                                   mark, m_lastPoint.x, m_lastPoint.y);
}

// Judges the part by its first surface. With a main axis defined, that surface has to be the axis,
// or the builder's model is dropped; without one, a first surface of another type than SURF_LEFT
// only earns a warning. The silent calculation number suppresses the boxes, not the dropping.
void ModelLoader::firstPartSurface(const TCTRline& l) {
  m_hasFirst = true;
  m_first = l;
  const bool silent = modelState().LastKernodCalcNumberQuery() == CALC_NUMBER_SILENT_FIRST_SURF;
  if (l.sType != SURF_AXIS) {
    if (Is_MainAxe_Defined()) {
      if (!silent) showBox(kNoAxis);
      m_b.Reset_OpenSCAD_Model();
    } else if (l.sType != SURF_LEFT && !silent) {
      showBox(kFlatFirstNotBottom);
    }
  }
  modelState().MainAxe_Horizontal = (l.y2 - l.y1) < 0.0001f;
}

void ModelLoader::registerPartLine(const TCTRline& l) {
  addOnce(m_model.SurfIDs, l.sID, TSurfAndCTRdef::MaxSurfs, "поверхностей детали");
  if (l.sContour != NOT_SET_INT) {
    // Only the last contour is compared, so the lines of one contour must stand together: contour
    // numbers 1, 1, 2, 1 give three entries, not two.
    if (m_model.Contours.empty() || m_model.Contours.back().ContourID != l.sContour) {
      if (m_model.Contours.size() >= TSurfAndCTRdef::MaxContours)
        capacityFault("Модель контура: больше 5 контуров детали");
      m_model.Contours.push_back(TSurfDef{l.sContour, {}});
    }
    addOnce(m_model.Contours.back().SurfIDs, l.sID, TSurfAndCTRdef::MaxSurfs, "поверхностей в контуре");
  }
  if (IsFlagsSet(l.sAttr, CTR_ATTR_CONE)) addOnce(m_model.ConeSides, l.sID, TSurfAndCTRdef::MaxSurfs, "сторон конусов");
  // The size stays 1 until a second distinct surface is registered, so further lines of the first
  // surface come here again and the last of them sets the axis direction.
  if (m_model.SurfIDs.size() == 1) firstPartSurface(l);
}

void ModelLoader::takeLine(TCTRline l) {
  const bool extent = IsFlagsSet(l.sAttr, CTR_ATTR_EXTENT), mirror = IsFlagsSet(l.sAttr, CTR_ATTR_MIRROR);
  if ((extent && !filterHas(m_filter, T_surfsFilter::EXTENTsurf)) ||
      (mirror && !filterHas(m_filter, T_surfsFilter::MIRRORsurf)))
    return;
  // Extent and mirror lines keep their number with the sign turned, 12 becoming -12, so that they
  // cannot be mistaken for the real surface in the lists searched by number.
  if (extent || mirror) l.sID = -l.sID;
  l.sOper = m_oper;
  // Must precede the storing below: finishModel skips lines with an unset coordinate, and a line
  // outside the contours would otherwise keep its markers.
  if (l.sContour == NOT_SET_INT) Set_Placeholder_Coords(l.x1, l.y1, l.x2, l.y2);
  const bool bodyAttr = l.sAttr == 0 || IsFlagsSet(l.sAttr, CTR_ATTR_REAL);
  // A surface already in the current contour adds no second point. The axis is let through because
  // it may both open and close a contour.
  if (m_build && l.sContour != NOT_SET_INT && bodyAttr && (!contains(m_points, l.sID) || l.sType == SURF_AXIS))
    bodyLine(l);
  const bool registered = l.sAttr != 0 && (IsFlagsSet(l.sAttr, CTR_ATTR_REAL) || m_filter != CTR_FILTER_REAL_ONLY);
  if (registered && m_oper == DRAWING_OPER) registerPartLine(l);
  if (m_model.Lines.size() >= TSurfAndCTRdef::MaxLines) capacityFault("Модель контура: больше 30000 строк");
  m_model.Lines.push_back(l);
  // Depends on registerPartLine having run for this line, since it is what puts the surface into
  // the cone list that Is_Cone_Second_Side searches. The remark goes to the builder's last line,
  // which bodyLine has just added.
  if (m_build && IsFlagsSet(l.sAttr, CTR_ATTR_REAL_CONE) && Is_Cone_Second_Side(l.sID)) {
    const bool main = l.sContour == 1;
    if (!m_b.Comment_Last_OpenSCAD_Contour_Line(m_n, main ? " вторая сторона конуса(-)" : " вторая сторона конуса(=)"))
      os::ShowErrCodeMsg_and_LOG(std::string(main ? "{ERR} 0 BAD CONESIDE ORDER: " : "{ERR} 1 BAD CONESIDE ORDER: ") +
                                     std::to_string(m_oper) + " : " + std::to_string(l.sID),
                                 true);
  }
}

// The last contour of a block has no following line to trigger its closing, so it is closed here
// with its full point list. Only then can the block's contours be combined, as the difference
// needs every module finished.
void ModelLoader::endBlock() {
  if (!m_build) return;
  const std::string first = m_points.empty() ? std::string() : std::to_string(m_points.front());
  m_b.Add_OpenSCAD_Contour_Point(m_n, first + " ось", NOT_SET_INT, false, m_orientation == 1, "", m_lastPoint.x,
                                 m_lastPoint.y);
  m_b.End_OpenSCAD_Solid_Module(m_n, m_c, "//V " + SubCTRname(m_c - 1) + pointListText(false));
  m_b.Add_OpenSCAD_Contours_Difference(m_n, m_oper, m_seqTexts);
}

void finishModel() {
  auto& m = modelState().CTR_Contours_Model;
  // Cone sides come in pairs, so an odd count means the pairing by position is off somewhere. The
  // user is told, and the model is kept.
  if (m.ConeSides.size() % 2 != 0)
    os::MessageBox_Caption_and_LOG_2(
        kCaption, "Неверная последовательность поверхностей конуса:" + std::to_string(m.ConeSides.size()));
  for (auto& l : m.Lines) {
    if (l.x1 == NOT_SET_REAL || l.y1 == NOT_SET_REAL || l.x2 == NOT_SET_REAL || l.y2 == NOT_SET_REAL) continue;
    m.MinX = std::min({m.MinX, l.x1, l.x2});
    m.MinY = std::min({m.MinY, l.y1, l.y2});
    m.MaxX = std::max({m.MaxX, l.x1, l.x2});
    m.MaxY = std::max({m.MaxY, l.y1, l.y2});
    // Only part drawing lines get a ratio; the other operations' lines keep the one they were read
    // with.
    if (l.sOper == DRAWING_OPER)
      l.sRatio = Get_Vectors_Length_Ratio_or_1(TSegment{l.x1, l.y1, l.x2, l.y2}, Get_ID_Segment(l.sID));
  }
}

}  // namespace

TOpenSCADBuilder& currentOpenSCADBuilder() {
  TOpenSCADBuilder* installed = modelState().OpenSCAD_Builder;
  return installed ? *installed : nullBuilder();
}

TOpenSCADBuilder* setOpenSCADBuilder(TOpenSCADBuilder* builder) {
  TOpenSCADBuilder* previous = modelState().OpenSCAD_Builder;
  modelState().OpenSCAD_Builder = builder;
  // Returned so that a caller can put the former builder back after a temporary change.
  return previous;
}

std::string SubCTRname(int k) { return k == 0 ? "Главный контур: " : "Подконтур " + std::to_string(k) + ": "; }

void Clear_CTR_Contours_Model() { modelState().CTR_Contours_Model = TSurfAndCTRdef{}; }

bool Is_Cone_Second_Side(std::int32_t surfID) {
  const auto& c = modelState().CTR_Contours_Model.ConeSides;
  const auto it = std::find(c.begin(), c.end(), surfID);
  // The list 7, 9, 12, 13 makes 9 and 13 second sides. The answer rests on the order of
  // registration and is false for a surface not in the list.
  return it != c.end() && (it - c.begin() + 1) % 2 == 0;
}

void Set_Placeholder_Coords(float& x1, float& y1, float& x2, float& y2) {
  if (x1 == NOT_SET_REAL) x1 = 10;
  if (y1 == NOT_SET_REAL) y1 = 10;
  if (x2 == NOT_SET_REAL) x2 = 20;
  if (y2 == NOT_SET_REAL) y2 = 20;
}

bool Check_CTR_Read_State(const std::string& pendingError) {
  if (pendingError.empty()) return true;
  os::logError(pendingError);
  os::ShowErrCodeMsg_and_LOG_2(kBadModel, true);
  return false;
}

int Load_CTR_Contours_Model(const std::string& fileName, const std::vector<std::string>& seqTexts, TCTR_Filter filter,
                            bool withOpenSCAD) {
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return CTR_MODEL_LOAD_ERROR;
  {
    // The file is tried before anything is cleared, so a missing or locked file leaves the
    // previous model and the builder untouched.
    std::ifstream probe;
    if (!Reset_ServiceFile(probe, fileName)) return CTR_MODEL_LOAD_ERROR;
  }
  CtrFileReader in(fileName);
  Clear_CTR_Contours_Model();
  const bool build = withOpenSCAD && Is_MainAxe_Defined();
  auto& b = currentOpenSCADBuilder();
  if (build) b.Clear_OpenSCAD_Contour_Lists();
  else b.Reset_OpenSCAD_Model();
  ModelLoader loader(filter, build, seqTexts);
  try {
    TCTRheader h;
    while (in.readHeader(h)) {
      loader.beginBlock(h);
      for (std::int32_t i = 0; i < h.segSize; ++i) {
        // The shared buffer is passed by value, so the sign and placeholder changes in takeLine
        // reach the stored line but not the buffer.
        in.readSurfLine(modelState().CTR_SurfLine_Buffer);
        loader.takeLine(modelState().CTR_SurfLine_Buffer);
      }
      loader.endBlock();
    }
  } catch (const ContourReadError& e) {
    // Blocks read before the fault stay in the model without extents or ratios; the returned code
    // is what tells the caller not to use them.
    Check_CTR_Read_State(e.what());
    return CTR_MODEL_LOAD_ERROR;
  }
  finishModel();
  return static_cast<int>(modelState().CTR_Contours_Model.Lines.size());
}

}  // namespace vz::model

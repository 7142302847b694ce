#pragma once
// DOCX documents (WordprocessingML) from a body of paragraphs and tables:
// the package parts, the page, the standard text-body style, and helpers
// for the XML of runs, paragraphs and shading.

#include "workbench/model/grid_model.h"

#include <string>
#include <string_view>
#include <vector>

namespace vz::office {

/// Twentieths of a point for a length in millimetres.
int mmToTwips(double mm);
/// The text with the XML specials escaped.
std::string xmlEscape(std::string_view text);
/// "RRGGBB" of a $BBGGRR colour.
std::string docxColor(vz::model::TColor c);
/// A paragraph of that style holding the text (blanks kept as they are).
std::string docxParagraph(std::string_view styleId, std::string_view text);

/// The style id of the standard text-body paragraph style ("Text Body").
inline constexpr std::string_view DOCX_TEXT_BODY_STYLE = "TextBody";

struct DocxPage {
  double widthMM = 210;
  double heightMM = 297;
  double marginMM = 10;
};

/// A picture of the document, stored as word/media/<name> and referred to
/// by the relationship id docxMediaRelId(k) of its place k in the list.
struct DocxMedia {
  std::string name;
  std::string data;
};
std::string docxMediaRelId(std::size_t k);

/// Writes the package: `bodyXml` is the content of the document body,
/// `stylesXml` extra <w:style> elements beside the standard ones. False
/// with a Russian `error` when the file cannot be written.
bool writeDocxPackage(const std::string& file, const std::string& bodyXml, const std::string& stylesXml,
                      const DocxPage& page, std::string* error = nullptr, const std::vector<DocxMedia>& media = {});

}  // namespace vz::office

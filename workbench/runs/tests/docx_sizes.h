#pragma once
// The font size an office program gives each text run of a DOCX, read from
// the package by zipfile and ElementTree, not by the writer: the run's own
// w:sz, else its paragraph style's (through the styles it is based on), else
// the document's default; w:sz counts half-points.

#include "workbench/office/tests/office_test_support.h"

#include <string>

namespace vz::runs::testing {

/// One entry per paragraph that holds text, "|" between them: the sizes in
/// points of its runs, blank-separated ("12|10 10|7").
inline std::string docxRunSizes(const vz::office::testing::ScratchDir& dir, const std::string& file) {
  return vz::office::testing::runPython(
      dir,
      "import zipfile, xml.etree.ElementTree as ET\n"
      "W = '{http://schemas.openxmlformats.org/wordprocessingml/2006/main}'\n"
      "z = zipfile.ZipFile('" +
          file +
          "')\n"
          "st = ET.fromstring(z.read('word/styles.xml'))\n"
          "doc = ET.fromstring(z.read('word/document.xml'))\n"
          "def sz(rpr):\n"
          "    e = rpr.find(W + 'sz') if rpr is not None else None\n"
          "    return int(e.get(W + 'val')) if e is not None else None\n"
          "default = sz(st.find(W + 'docDefaults/' + W + 'rPrDefault/' + W + 'rPr'))\n"
          "styles = {s.get(W + 'styleId'): s for s in st.findall(W + 'style')}\n"
          "normal = [s.get(W + 'styleId') for s in st.findall(W + 'style')\n"
          "          if s.get(W + 'type') == 'paragraph' and s.get(W + 'default') == '1']\n"
          "def styleSz(sid):\n"
          "    while sid in styles:\n"
          "        s = styles[sid]\n"
          "        if sz(s.find(W + 'rPr')) is not None: return sz(s.find(W + 'rPr'))\n"
          "        b = s.find(W + 'basedOn')\n"
          "        sid = b.get(W + 'val') if b is not None else None\n"
          "    return None\n"
          "out = []\n"
          "for p in doc.iter(W + 'p'):\n"
          "    ps = p.find(W + 'pPr/' + W + 'pStyle')\n"
          "    sid = ps.get(W + 'val') if ps is not None else (normal[0] if normal else None)\n"
          "    base = styleSz(sid) or default\n"
          "    runs = [r for r in p.findall(W + 'r') if r.find(W + 't') is not None]\n"
          "    sizes = [(sz(r.find(W + 'rPr')) or base) / 2 for r in runs]\n"
          "    if sizes: out.append(' '.join('%g' % s for s in sizes))\n"
          "print('|'.join(out))\n");
}

}  // namespace vz::runs::testing

#pragma once
// A one-page PDF for printing: one picture, fitted inside the margins of the sheet and centred,
// the sheet turned to the picture's orientation, nothing else on it.
#include <string>

#include "runtime/gfx/image.hpp"

namespace px::gfx {

struct pdf_sheet {
  double width = 595.275591, height = 841.889764;  // points, portrait (A4 by default)
  double margin = 36;                          // points on every side (half an inch)
  std::string title;                           // the document's title
};

// The PDF file's bytes in `pdf`; false with a reason when Cairo refuses.
bool pdf_page(const rgba_image& picture, const pdf_sheet& sheet, std::string& pdf,
              std::string& error);

}  // namespace px::gfx

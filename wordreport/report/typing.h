// The small moves every operation of the report is made of, on Word's
// selection.
#pragma once

#include <cstdint>
#include <string>

#include "boundary/word_object.h"
#include "qv/bool.h"

namespace qvofcmed {

// To type: the text, then at once the proofing mark (not to be proofed).
inline void Type(const WordObject& sel, const std::string& text) {
  sel.Call("TypeText", {text});
  sel.Set("NoProofing", qv::True);
}

// A new paragraph: one paragraph mark.
inline void NewParagraph(const WordObject& sel) { sel.Call("TypeParagraph"); }

// Built-in styles are passed by number, as 16-bit integers.
inline void SetStyle(const WordObject& sel, int32_t style) {
  sel.Set("Style", qv::Variant(static_cast<int16_t>(style)));
}

}  // namespace qvofcmed

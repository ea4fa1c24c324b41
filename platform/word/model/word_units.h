// Word units, as the selection counts them when it moves by words.
//
// A unit is a run of word characters (letters and digits, with an
// apostrophe between two of them) or a run of punctuation, together with
// the spaces that follow it. A paragraph mark, a tab, a break and an inline
// object are units of their own, and so are spaces with nothing before
// them in their paragraph.
#pragma once

#include "model/story.h"

namespace word::model {

// The start of the unit that ends at or before `p`; `p` itself at the start
// of the story.
Pos PreviousUnitStart(const Story& story, Pos p);
// The start of the unit after the one holding `p`; `p` itself at the end.
Pos NextUnitStart(const Story& story, Pos p);

}  // namespace word::model

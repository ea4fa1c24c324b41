#include "docx/names.h"

#include "model/format.h"
#include "model/styles.h"

namespace word::docx {

const char* UnderlineName(int underline) {
  switch (underline) {
    case model::kUnderlineSingle: return "single";
    case model::kUnderlineWords: return "words";
    case model::kUnderlineDouble: return "double";
    case model::kUnderlineDotted: return "dotted";
    case model::kUnderlineThick: return "thick";
    case model::kUnderlineDash: return "dash";
    case model::kUnderlineDotDash: return "dotDash";
    case model::kUnderlineDotDotDash: return "dotDotDash";
    case model::kUnderlineWavy: return "wave";
    default: return "none";
  }
}

const char* AlignName(int alignment) {
  switch (alignment) {
    case model::kAlignCenter: return "center";
    case model::kAlignRight: return "right";
    case model::kAlignJustify: return "both";
    default: return "left";
  }
}

const char* TabName(int alignment) {
  switch (alignment) {
    case model::kTabCenter: return "center";
    case model::kTabRight: return "right";
    default: return "left";
  }
}

const char* LeaderName(int leader) {
  switch (leader) {
    case model::kLeaderDots: return "dot";
    case model::kLeaderDashes: return "hyphen";
    case model::kLeaderLines: return "underscore";
    case model::kLeaderHeavy: return "heavy";
    case model::kLeaderMiddleDot: return "middleDot";
    default: return "none";
  }
}

}  // namespace word::docx

// How the file format names the model's numbered values: underline kinds,
// paragraph alignment, tab alignment and tab leaders. A number without a
// name of its own is written as the format's plain choice ("none", "left").
#pragma once

namespace word::docx {

const char* UnderlineName(int underline);
const char* AlignName(int alignment);
const char* TabName(int alignment);
const char* LeaderName(int leader);

}  // namespace word::docx

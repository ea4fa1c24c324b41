// Paragraph shading: the textures (the automation wdTexture numbers) a
// paragraph's shading can have. Each is a fill pattern that documents
// store by name; a texture without one cannot be kept, so it is refused
// when it is set rather than lost when the document is saved.
#pragma once

namespace word::model {

// The name of the pattern that texture `texture` stands for ("clear" for
// none, "pct10" for 10 percent, "solid"), or nullptr when documents have
// no pattern for it.
const char* ShadingPattern(int texture);

}  // namespace word::model

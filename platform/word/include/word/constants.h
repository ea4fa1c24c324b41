// The automation constants of the word-processing engine: the numbers its
// object model takes and returns, under their automation names.
#pragma once

#include <cstdint>

namespace word {

// Tri-state values of character and paragraph properties.
inline constexpr int32_t wdUndefined = 9999999;  // the selection holds different values
inline constexpr int32_t wdToggle = 9999998;     // reverse the present value

// Built-in styles.
inline constexpr int32_t wdStyleNormal = -1;
inline constexpr int32_t wdStyleHeading1 = -2;
inline constexpr int32_t wdStyleHeading2 = -3;
inline constexpr int32_t wdStyleHeading3 = -4;
inline constexpr int32_t wdStyleHeading4 = -5;
inline constexpr int32_t wdStyleHeading5 = -6;
inline constexpr int32_t wdStyleTOC1 = -20;
inline constexpr int32_t wdStyleHeader = -32;
inline constexpr int32_t wdStyleFooter = -33;
inline constexpr int32_t wdStyleList = -48;
inline constexpr int32_t wdStyleList2 = -51;
inline constexpr int32_t wdStyleTitle = -63;

// Underline.
inline constexpr int32_t wdUnderlineNone = 0;
inline constexpr int32_t wdUnderlineSingle = 1;
inline constexpr int32_t wdUnderlineDouble = 3;

// Paragraph alignment.
inline constexpr int32_t wdAlignParagraphLeft = 0;
inline constexpr int32_t wdAlignParagraphCenter = 1;
inline constexpr int32_t wdAlignParagraphRight = 2;
inline constexpr int32_t wdAlignParagraphJustify = 3;

// Shading.
inline constexpr int32_t wdTextureNone = 0;
inline constexpr int32_t wdTexture10Percent = 100;

// Movement.
inline constexpr int32_t wdCharacter = 1;
inline constexpr int32_t wdWord = 2;
inline constexpr int32_t wdParagraph = 4;
inline constexpr int32_t wdLine = 5;
inline constexpr int32_t wdStory = 6;
inline constexpr int32_t wdMove = 0;
inline constexpr int32_t wdExtend = 1;

// Breaks.
inline constexpr int32_t wdSectionBreakNextPage = 2;
inline constexpr int32_t wdSectionBreakContinuous = 3;
inline constexpr int32_t wdSectionBreakEvenPage = 4;
inline constexpr int32_t wdSectionBreakOddPage = 5;
inline constexpr int32_t wdLineBreak = 6;
inline constexpr int32_t wdPageBreak = 7;
inline constexpr int32_t wdColumnBreak = 8;

// GoTo.
inline constexpr int32_t wdGoToSection = 0;
inline constexpr int32_t wdGoToPage = 1;
inline constexpr int32_t wdGoToFirst = 1;
inline constexpr int32_t wdGoToAbsolute = 1;
inline constexpr int32_t wdGoToNext = 2;
inline constexpr int32_t wdGoToPrevious = 3;
inline constexpr int32_t wdGoToLast = -1;

// Saving and quitting.
inline constexpr int32_t wdFormatDocument = 0;
inline constexpr int32_t wdFormatXMLDocument = 12;
inline constexpr int32_t wdFormatDocumentDefault = 16;
inline constexpr int32_t wdDoNotSaveChanges = 0;
inline constexpr int32_t wdSaveChanges = -1;

// Windows and views.
inline constexpr int32_t wdPaneNone = 0;
inline constexpr int32_t wdNormalView = 1;
inline constexpr int32_t wdOutlineView = 2;
inline constexpr int32_t wdPrintView = 3;
inline constexpr int32_t wdSeekMainDocument = 0;
inline constexpr int32_t wdSeekPrimaryHeader = 1;
inline constexpr int32_t wdSeekPrimaryFooter = 4;
inline constexpr int32_t wdSeekCurrentPageHeader = 9;
inline constexpr int32_t wdSeekCurrentPageFooter = 10;
inline constexpr int32_t wdHeaderFooterPrimary = 1;

// Fields.
inline constexpr int32_t wdFieldEmpty = -1;
inline constexpr int32_t wdFieldNumPages = 26;
inline constexpr int32_t wdFieldDate = 31;
inline constexpr int32_t wdFieldTime = 32;
inline constexpr int32_t wdFieldPage = 33;

// Tables of contents.
inline constexpr int32_t wdTabLeaderSpaces = 0;
inline constexpr int32_t wdTabLeaderDots = 1;
inline constexpr int32_t wdTOCTemplate = 0;
inline constexpr int32_t wdTOCFancy = 3;

// Error numbers the engine raises (with the source "Word").
namespace errors {
inline constexpr int32_t kServerUnavailable = 462;  // the application has quit
inline constexpr int32_t kBadParameter = 4120;
inline constexpr int32_t kCommandFailed = 4198;
inline constexpr int32_t kNoDocument = 4248;
inline constexpr int32_t kNotAvailable = 4605;
inline constexpr int32_t kValueOutOfRange = 4608;
inline constexpr int32_t kInvalidFileName = 5152;
inline constexpr int32_t kPermissionError = 5487;
inline constexpr int32_t kNoSuchStyle = 5834;
inline constexpr int32_t kNoSuchItem = 5941;
}  // namespace errors

}  // namespace word

#include "x11/virtual_keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace x11 {

namespace {

struct KeysymCode {
  KeySym keysym;
  int32_t vk;
};

// Keysyms outside the letter, digit and function-key ranges.
constexpr KeysymCode kNamed[] = {
    {XK_BackSpace, 8},       {XK_Tab, 9},           {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},          {XK_Return, 13},       {XK_KP_Enter, 13},
    {XK_Pause, 19},          {XK_Caps_Lock, 20},    {XK_Escape, 27},
    {XK_space, 32},          {XK_Prior, 33},        {XK_Next, 34},
    {XK_End, 35},            {XK_Home, 36},         {XK_Left, 37},
    {XK_Up, 38},             {XK_Right, 39},        {XK_Down, 40},
    {XK_Select, 41},         {XK_Execute, 43},      {XK_Print, 44},
    {XK_Insert, 45},         {XK_Delete, 46},       {XK_Help, 47},
    {XK_Super_L, 91},        {XK_Super_R, 92},      {XK_Menu, 93},
    {XK_KP_Multiply, 106},   {XK_KP_Add, 107},      {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},   {XK_KP_Decimal, 110},  {XK_KP_Divide, 111},
    {XK_KP_Insert, 45},      {XK_KP_End, 35},       {XK_KP_Down, 40},
    {XK_KP_Next, 34},        {XK_KP_Left, 37},      {XK_KP_Begin, 12},
    {XK_KP_Right, 39},       {XK_KP_Home, 36},      {XK_KP_Up, 38},
    {XK_KP_Prior, 33},       {XK_KP_Delete, 46},    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},   {XK_Shift_L, 160},     {XK_Shift_R, 161},
    {XK_Control_L, 162},     {XK_Control_R, 163},   {XK_Alt_L, 164},
    {XK_Meta_L, 164},        {XK_Alt_R, 165},       {XK_Meta_R, 165},
    {XK_ISO_Level3_Shift, 165}, {XK_Mode_switch, 165}, {XK_semicolon, 186},
    {XK_equal, 187},         {XK_comma, 188},       {XK_minus, 189},
    {XK_period, 190},        {XK_slash, 191},       {XK_grave, 192},
    {XK_bracketleft, 219},   {XK_backslash, 220},   {XK_bracketright, 221},
    {XK_apostrophe, 222},    {XK_less, 226},
};

// Kernel key codes of the first rows of a PC keyboard, with their US codes.
struct PositionCode {
  unsigned kernel;
  int32_t vk;
};
constexpr PositionCode kPositions[] = {
    {2, '1'},  {3, '2'},  {4, '3'},  {5, '4'},  {6, '5'},  {7, '6'},  {8, '7'},  {9, '8'},
    {10, '9'}, {11, '0'}, {12, 189}, {13, 187}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'},
    {20, 'T'}, {21, 'Y'}, {22, 'U'}, {23, 'I'}, {24, 'O'}, {25, 'P'}, {26, 219}, {27, 221},
    {30, 'A'}, {31, 'S'}, {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'}, {37, 'K'},
    {38, 'L'}, {39, 186}, {40, 222}, {41, 192}, {43, 220}, {44, 'Z'}, {45, 'X'}, {46, 'C'},
    {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'}, {51, 188}, {52, 190}, {53, 191}, {86, 226},
};

// Kernel key codes above the first block, whose scan codes differ from
// the kernel code or carry the E0 prefix.
struct KernelScan {
  unsigned kernel;
  int32_t scan;
  bool extended;
};
constexpr KernelScan kHighScans[] = {
    {96, 0x1C, true},  {97, 0x1D, true},  {98, 0x35, true},  {99, 0x37, true},
    {100, 0x38, true}, {102, 0x47, true}, {103, 0x48, true}, {104, 0x49, true},
    {105, 0x4B, true}, {106, 0x4D, true}, {107, 0x4F, true}, {108, 0x50, true},
    {109, 0x51, true}, {110, 0x52, true}, {111, 0x53, true}, {119, 0x45, false},
    {125, 0x5B, true}, {126, 0x5C, true}, {127, 0x5D, true}, {183, 0x64, false},
    {184, 0x65, false}, {185, 0x66, false}, {186, 0x67, false}, {187, 0x68, false},
    {188, 0x69, false}, {189, 0x6A, false}, {190, 0x6B, false}, {191, 0x6C, false},
    {192, 0x6D, false}, {193, 0x6E, false}, {194, 0x76, false},
};

// evdev key codes are the kernel's plus 8.
constexpr unsigned kEvdevOffset = 8;

}  // namespace

int32_t VirtualKeyOfKeysym(KeySym k) {
  if (k >= XK_a && k <= XK_z) return static_cast<int32_t>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<int32_t>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<int32_t>('0' + (k - XK_0));
  if (k >= XK_KP_0 && k <= XK_KP_9) return static_cast<int32_t>(96 + (k - XK_KP_0));
  if (k >= XK_F1 && k <= XK_F24) return static_cast<int32_t>(112 + (k - XK_F1));
  for (const KeysymCode& n : kNamed)
    if (n.keysym == k) return n.vk;
  return 0;
}

int32_t VirtualKeyOfPosition(unsigned keycode) {
  if (keycode < kEvdevOffset) return 0;
  const unsigned kernel = keycode - kEvdevOffset;
  for (const PositionCode& p : kPositions)
    if (p.kernel == kernel) return p.vk;
  return 0;
}

int32_t VirtualKeyOf(Display* display, unsigned keycode) {
  const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
  if (int32_t vk = VirtualKeyOfKeysym(keysym)) return vk;
  return VirtualKeyOfPosition(keycode);
}

ScanCode ScanCodeOf(unsigned keycode) {
  if (keycode < kEvdevOffset) return {};
  const unsigned kernel = keycode - kEvdevOffset;
  if (kernel >= 1 && kernel <= 88) return {static_cast<int32_t>(kernel), false};
  for (const KernelScan& s : kHighScans)
    if (s.kernel == kernel) return {s.scan, s.extended};
  return {};
}

}  // namespace x11

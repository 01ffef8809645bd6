/*
 * Integer constants with the numbers Windows gives its keys, so a number from a key binding and
 * the code of a key event can be compared directly. Letters and digits need no names here, as
 * Windows uses their ASCII codes for them ('A' is 0x41, '0' is 0x30). Where a run of keys has
 * consecutive codes, the constant for its first key serves as the base for the others.
 */
#pragma once

#include <cstdint>

// Windows virtual-key codes: key bindings in config.ini hold them, so the game keeps them on Linux.
namespace Platform::VirtualKey {

inline constexpr int32_t kBack = 0x08;
inline constexpr int32_t kTab = 0x09;
inline constexpr int32_t kClear = 0x0C;
inline constexpr int32_t kReturn = 0x0D;
// Shift, Ctrl and Alt (kMenu) without regard to side; the codes from kLeftShift on tell left from
// right.
inline constexpr int32_t kShift = 0x10;
inline constexpr int32_t kControl = 0x11;
inline constexpr int32_t kMenu = 0x12;
inline constexpr int32_t kPause = 0x13;
inline constexpr int32_t kCapital = 0x14;
inline constexpr int32_t kEscape = 0x1B;
inline constexpr int32_t kSpace = 0x20;
// Page Up, and kNext is Page Down.
inline constexpr int32_t kPrior = 0x21;
inline constexpr int32_t kNext = 0x22;
inline constexpr int32_t kEnd = 0x23;
inline constexpr int32_t kHome = 0x24;
inline constexpr int32_t kLeft = 0x25;
inline constexpr int32_t kUp = 0x26;
inline constexpr int32_t kRight = 0x27;
inline constexpr int32_t kDown = 0x28;
inline constexpr int32_t kSnapshot = 0x2C;
inline constexpr int32_t kInsert = 0x2D;
inline constexpr int32_t kDelete = 0x2E;
inline constexpr int32_t kLeftWindows = 0x5B;
inline constexpr int32_t kRightWindows = 0x5C;
inline constexpr int32_t kApps = 0x5D;
// Digits 0 to 9 of the keypad run on from here: keypad 7 is 0x60 + 7 = 0x67.
inline constexpr int32_t kNumpad0 = 0x60;
inline constexpr int32_t kMultiply = 0x6A;
inline constexpr int32_t kAdd = 0x6B;
inline constexpr int32_t kSubtract = 0x6D;
inline constexpr int32_t kDecimal = 0x6E;
inline constexpr int32_t kDivide = 0x6F;
// Function keys are consecutive: Fn is kF1 + n - 1, so F4 is 0x70 + 3 = 0x73.
inline constexpr int32_t kF1 = 0x70;
inline constexpr int32_t kF4 = 0x73;
inline constexpr int32_t kF10 = 0x79;
inline constexpr int32_t kF13 = 0x7C;
inline constexpr int32_t kNumLock = 0x90;
inline constexpr int32_t kScroll = 0x91;
inline constexpr int32_t kLeftShift = 0xA0;
inline constexpr int32_t kRightShift = 0xA1;
inline constexpr int32_t kLeftControl = 0xA2;
inline constexpr int32_t kRightControl = 0xA3;
inline constexpr int32_t kLeftMenu = 0xA4;
inline constexpr int32_t kRightMenu = 0xA5;
// The characters beside these codes are those of a US layout; other layouts put other characters
// on them.
inline constexpr int32_t kOem1 = 0xBA;       // ;:
inline constexpr int32_t kOemPlus = 0xBB;    // =+
inline constexpr int32_t kOemComma = 0xBC;   // ,<
inline constexpr int32_t kOemMinus = 0xBD;   // -_
inline constexpr int32_t kOemPeriod = 0xBE;  // .>
inline constexpr int32_t kOem2 = 0xBF;       // /?
inline constexpr int32_t kOem3 = 0xC0;       // `~
inline constexpr int32_t kOem4 = 0xDB;       // [{
inline constexpr int32_t kOem5 = 0xDC;       // \|
inline constexpr int32_t kOem6 = 0xDD;       // ]}
inline constexpr int32_t kOem7 = 0xDE;       // '"
inline constexpr int32_t kOem102 = 0xE2;     // the extra key left of Z on ISO keyboards

// PC scan codes of the two Shift keys.
inline constexpr int32_t kScanLeftShift = 0x2A;
inline constexpr int32_t kScanRightShift = 0x36;

}  // namespace Platform::VirtualKey

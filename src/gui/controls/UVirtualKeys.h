/*
 * Names the codes that controls compare with UKeyCode::virtualKey; they follow their own numbering
 * with gaps and are not ASCII (13 is kRight, not carriage return), so neither characters nor loops
 * over a range can stand in for them.
 */
#pragma once
#include "core/FTypes.h"

// The framework's virtual keys (UKeyCode::virtualKey) that controls react to.
namespace UVirtualKeys {
inline constexpr uint8 kBackspace = 1;
inline constexpr uint8 kTab = 2;
inline constexpr uint8 kReturn = 4;
inline constexpr uint8 kEscape = 6;
inline constexpr uint8 kSpace = 7;
inline constexpr uint8 kEnd = 9;
inline constexpr uint8 kHome = 10;
inline constexpr uint8 kLeft = 11;
inline constexpr uint8 kUp = 12;
inline constexpr uint8 kRight = 13;
inline constexpr uint8 kDown = 14;
inline constexpr uint8 kPageUp = 15;
inline constexpr uint8 kPageDown = 16;
inline constexpr uint8 kEnter = 19;
inline constexpr uint8 kDel = 22;
inline constexpr uint8 kPadPlus = 35;
inline constexpr uint8 kPadMinus = 37;
}  // namespace UVirtualKeys

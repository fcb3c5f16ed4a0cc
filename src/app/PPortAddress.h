#pragma once
#include "app/PPortKey.h"

// The devices layer's name of the port key: its settings name ports by kind
// 3 keys (device name and port system name).
using PPortAddress = PPortKey;

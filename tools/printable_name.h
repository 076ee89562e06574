// The command line's name escaping is the engine layer's, which the window's notes share.
#pragma once

#include "engine/printable_name.h"

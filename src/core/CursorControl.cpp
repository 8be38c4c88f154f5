#include "core/CursorControl.h"

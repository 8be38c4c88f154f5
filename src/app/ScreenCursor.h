#pragma once

#include "core/CursorControl.h"

namespace markora {

// The busy cursor on the screen (an hourglass over every window of the program).
class ScreenCursor : public CursorControl
{
public:
    void busy() override;
    void normal() override;
};

} // namespace markora

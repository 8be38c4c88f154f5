#pragma once

namespace markora {

class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class ProgressFactory;

// What every action reaches: the data module, the login context, the message interface, the
// busy cursor and the progress window. The program passes the real ones; tests pass
// recording ones, so that every action's flow runs without a screen.
struct AppServices
{
    Tdata& data;
    LoginContext& context;
    Messenger& messenger;
    CursorControl& cursor;
    ProgressFactory& progress;
};

} // namespace markora

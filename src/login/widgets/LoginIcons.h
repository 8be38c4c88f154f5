#pragma once

namespace markora::icons {

class Canvas;

// The icons of the login actions and the user accounts.
void drawLogin(Canvas& c);
void drawLogout(Canvas& c);
void drawChangePassword(Canvas& c);
void drawManageUsers(Canvas& c);

} // namespace markora::icons

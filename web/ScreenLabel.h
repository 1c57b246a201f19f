#pragma once

#include <string>

/// Returns the sentence that names the screen in play, for the page's canvas label that
/// screen readers read: "Start screen", "Level 3 of Easy: score 1200 of 3500, 12 seconds
/// left", "Paused"; during a fade, the screen that comes; "" for none. It reads the running
/// scene and the session, and changes nothing.
std::string screenLabel();

#pragma once

// Declared here, for the screens; defined above them, in app/.
void toMenu();

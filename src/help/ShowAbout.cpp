#include "app/Commands.h"

// Not built yet.
void ShowAbout(const char*) {}

#include "app/Commands.h"

// Not built yet.
void EditPassword() {}

#include "platform/errormode.h"

void suppressSystemErrorBoxes() {}

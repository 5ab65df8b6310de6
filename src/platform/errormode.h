// System error boxes of the process (critical-error, fault and open-file
// boxes, the runtime's abort message). Only Windows shows such boxes; on
// other systems a crash already ends the process without a dialog.
#pragma once

void suppressSystemErrorBoxes();

#pragma once

#include <QList>

class QPushButton;

// The look of the buttons of the login box and the known-hosts and
// password dialogs, from the Monitor option "dialogsButtonsStyle": 2 flat
// with their 24 x 24 icons, 1 raised with 20 x 20 icons, any other value
// raised without icons.
void applyDialogButtonsStyle(const QList<QPushButton *> &buttons);

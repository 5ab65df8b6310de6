// The traditional window strategy: the window is drawn on the character
// cells of the application's root window.
#pragma once

#include "view/compat/nwindowprivate.h"

class NWindowPrivateCompat : public NWindowPrivate
{
public:
    explicit NWindowPrivateCompat(NWindow *window);

    // The cell grid comes with the traditional root window; until then the
    // window gets a plain widget of its own.
    QWidget *createWidget() override;
    bool isCompat() const override { return true; }
    // The status line of the character grid.
    virtual void showStatusLine(const QString &text);
};

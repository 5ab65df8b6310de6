#include "config/dialogbuttonsstyle.h"

#include "config/configurationhost.h"

#include <QIcon>
#include <QPushButton>

void applyDialogButtonsStyle(const QList<QPushButton *> &buttons)
{
    const int style = ConfigurationHost::instance()->dialogsButtonsStyle();
    for (QPushButton *button : buttons) {
        button->setFlat(true);
        if (style == 2)
            continue;
        button->setFlat(false);
        if (style == 1)
            button->setIconSize(QSize(20, 20));
        else
            button->setIcon(QIcon());
    }
}

// View class of the "ProgressBar" element.
#pragma once

#include "view/aui/auiprogressbar.h"

class NProgressBar : public AuiProgressBar
{
public:
    NProgressBar(View *view, const NodePointer &parent, int id)
        : AuiProgressBar(view, parent, id)
    {
        // A bar from 0 to 100 unless the runtime gives its range; neither
        // bound counts as set.
        m_valueMin = 0;
        m_valueMax = 100;
        announceToParent();
    }

    void afterChildrenBuilt() override;
    FWidget *createFieldController(const Shared<FormElement> &formElement,
                                   QWidget *parent) override;
};

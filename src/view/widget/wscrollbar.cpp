#include "view/widget/wscrollbar.h"

WScrollBar::WScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{}

void WScrollBar::setOwnerUpdating(bool on)
{
    // A value equal to the bar's own brings no change notice: what the bar
    // holds when its owner is done is what it allows.
    if (m_ownerUpdating && !on) {
        m_allowedMinimum = minimum();
        m_allowedMaximum = maximum();
        m_allowedPageStep = pageStep();
    }
    m_ownerUpdating = on;
}

void WScrollBar::sliderChange(SliderChange change)
{
    if (m_reverting || !isEnabled())
        return;
    QScrollBar::sliderChange(change);
    if (change == SliderStepsChange) {
        if (m_ownerUpdating) {
            m_allowedPageStep = pageStep();
        } else {
            m_reverting = true;
            setPageStep(m_allowedPageStep);
            m_reverting = false;
        }
    } else if (change == SliderRangeChange) {
        // The value is bounded by the new range only after this hook, so a
        // range put back here leaves the owner's value as it was.
        if (m_ownerUpdating) {
            m_allowedMinimum = minimum();
            m_allowedMaximum = maximum();
        } else {
            m_reverting = true;
            setRange(m_allowedMinimum, m_allowedMaximum);
            m_reverting = false;
        }
    }
}

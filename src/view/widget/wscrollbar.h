// A scroll bar whose range and page step only its owner may change: the
// offset-scrolled containers show the runtime's page with it, and the scroll
// area around them must not resize that page behind their back.
#pragma once

#include <QScrollBar>
#include <QWheelEvent>

class WScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit WScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // The owner sets the mark, with the bar's signals blocked, around its own
    // setMaximum, setPageStep and setValue calls; every other range or page
    // step change is put back at once.
    void setOwnerUpdating(bool on);
    bool isOwnerUpdating() const { return m_ownerUpdating; }

    int allowedPageStep() const { return m_allowedPageStep; }
    int allowedMinimum() const { return m_allowedMinimum; }
    int allowedMaximum() const { return m_allowedMaximum; }

    // A wheel passed on by the owner, past the bar's event filters.
    void takeWheel(QWheelEvent *event) { wheelEvent(event); }

protected:
    void sliderChange(SliderChange change) override;

private:
    bool m_ownerUpdating = false;
    bool m_reverting = false;
    int m_allowedPageStep = 0;
    int m_allowedMinimum = 0;
    int m_allowedMaximum = 0;
};

// A message box of an application window that can be abandoned: when the
// window goes while the box is open, the box is ended and left alone.
#pragma once

#include <QMessageBox>

class WMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    using QMessageBox::QMessageBox;

    // Set when the box's window went: whoever runs the box must not touch
    // the box's View or delete the box once exec returns.
    bool isAbandoned() const { return m_abandoned; }
    void setAbandoned(bool on) { m_abandoned = on; }

private:
    bool m_abandoned = false;
};

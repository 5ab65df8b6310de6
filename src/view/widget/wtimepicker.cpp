/*
 * Builds a time chooser from three combo boxes in which an item's index is its value, so time()
 * reads the indexes and setTime() writes them. A choice in a box runs onTimeChanged(), which emits
 * timeChanged(); setTime() and setShowSeconds() block the boxes' signals, so values set there are
 * not reported. Return, Enter and Escape end in closeHost(), reached through the event filter on
 * the boxes and on the picker itself, or through keyPressEvent(). Escape also sets m_cancelled,
 * which stays set until setCancelled() clears it.
 */
#include "view/widget/wtimepicker.h"

#include "view/fields/fdatetimeformats.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

QComboBox *makeBox(QWidget *parent, const QString &name, int count)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Item i is labelled with at least two digits, so index 7 reads "07"; the index, not the
    // label, is what time() uses.
    for (int i = 0; i < count; ++i)
        box->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return box;
}

} // namespace

WTimePicker::WTimePicker(const QString &name, QWidget *parent)
    : WHBox(parent, name)
{
    m_hourBox = makeBox(this, name + QLatin1String("_HourPicker"), 24);
    m_minuteBox = makeBox(this, name + QLatin1String("_MinutePicker"), 60);
    m_secondBox = makeBox(this, name + QLatin1String("_SecondPicker"), 60);
    m_secondSeparator = new QLabel(QStringLiteral(":"), this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout()->addWidget(m_hourBox);
    layout()->addWidget(new QLabel(QStringLiteral(":"), this));
    layout()->addWidget(m_minuteBox);
    layout()->addWidget(m_secondSeparator);
    layout()->addWidget(m_secondBox);
    for (QComboBox *box : {m_hourBox, m_minuteBox, m_secondBox}) {
        connect(box, &QComboBox::currentIndexChanged, this, &WTimePicker::onTimeChanged);
        box->installEventFilter(this);
    }
    installEventFilter(this);
}

WTimePicker::~WTimePicker() = default;

void WTimePicker::setTimeFormat(const QString &format)
{
    m_timeFormat = format;
    // Cuts minutes and seconds out of the format: "hh:mm:ss AP" leaves "hh AP", so hour 13 is
    // formatted without them.
    static const QRegularExpression minutes(QStringLiteral(":mm(:ss)?"));
    QString hourFormat = format;
    hourFormat.remove(minutes);
    for (int hour = 0; hour < 24; ++hour)
        m_hourBox->setItemText(hour, formatFieldTime(QTime(hour, 0), hourFormat));
}

QTime WTimePicker::time() const
{
    // A box without a current item has index -1, which would make the QTime invalid; it counts as
    // 0.
    return QTime(qMax(0, m_hourBox->currentIndex()), qMax(0, m_minuteBox->currentIndex()),
                 qMax(0, m_secondBox->currentIndex()));
}

void WTimePicker::setTime(const QTime &time)
{
    // An invalid time has -1 as its hour, which would clear the boxes, so midnight is shown
    // instead.
    const QTime shown = time.isValid() ? time : QTime(0, 0);
    const QSignalBlocker hours(m_hourBox);
    const QSignalBlocker minutes(m_minuteBox);
    const QSignalBlocker seconds(m_secondBox);
    m_hourBox->setCurrentIndex(shown.hour());
    m_minuteBox->setCurrentIndex(shown.minute());
    m_secondBox->setCurrentIndex(shown.second());
    m_time = shown;
}

void WTimePicker::setShowSeconds(bool on)
{
    m_secondBox->setVisible(on);
    m_secondSeparator->setVisible(on);
    if (!on) {
        // The hidden box goes to 0, so that time() does not carry a second nobody can see.
        const QSignalBlocker seconds(m_secondBox);
        m_secondBox->setCurrentIndex(0);
    }
}

void WTimePicker::onTimeChanged()
{
    m_time = time();
    emit timeChanged(m_time);
}

void WTimePicker::closeHost()
{
    if (QWidget *host = parentWidget())
        host->close();
    else
        close();
}

bool WTimePicker::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            closeHost();
            return true;
        }
        // Escape pressed on the picker itself passes on to keyPressEvent().
        if (key->key() == Qt::Key_Escape && watched != this) {
            // Set before closing, so that code run by the close already finds isCancelled() true.
            m_cancelled = true;
            closeHost();
            return true;
        }
    } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && mouse->modifiers().testFlag(Qt::ControlModifier))
            return true;
    }
    return WHBox::eventFilter(watched, event);
}

void WTimePicker::keyPressEvent(QKeyEvent *event)
{
    WHBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) {
        m_cancelled = true;
        closeHost();
    } else if (event->key() == Qt::Key_Enter) {
        closeHost();
    }
}

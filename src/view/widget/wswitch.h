// An on/off switch with a caption: a small animated toggle followed by a
// label, both clickable. Used by designed forms and option pages.
#pragma once

#include <QAbstractButton>
#include <QBrush>
#include <QFrame>

class QLabel;
class QPropertyAnimation;

class Switch : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)

public:
    explicit Switch(QWidget *parent = nullptr);
    ~Switch() override;

    QSize sizeHint() const override;

    int offset() const { return m_offset; }
    void setOffset(int offset);
    const QBrush &onBrush() const { return m_onBrush; }
    void setOnBrush(const QBrush &brush);

public slots:
    // Moves the thumb to the place of the current state within msec.
    virtual void animateClick(int msec);
    // Toggles like a user's click, with a short thumb movement.
    virtual void click();
    // Emits toggled even when the state stays, so that listeners always
    // hear the state set.
    virtual void setChecked(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBrush m_thumb;
    QPropertyAnimation *m_animation = nullptr;
    int m_offset = 7;
    int m_thumbHeight = 7;
    QBrush m_onBrush;
};

class WSwitch : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(QBrush brush READ brush WRITE setBrush)

public:
    explicit WSwitch(QWidget *parent = nullptr);
    ~WSwitch() override;

    QString text() const;
    void setText(const QString &text);
    int offset() const;
    void setOffset(int offset);
    QBrush brush() const;
    void setBrush(const QBrush &brush);

    QLabel *label() const { return m_label; }
    Switch *switchButton() const { return m_switch; }

signals:
    void clicked(bool checked);
    void toggled(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    QLabel *m_label = nullptr;
    Switch *m_switch = nullptr;
};

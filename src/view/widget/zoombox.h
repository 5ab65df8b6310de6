// The zoom indicator over a web view: it fades in on every change of the
// view's zoom factor, shows the factor with buttons to zoom out, in, back to
// 100% and to hide, and fades out two seconds after the last change unless
// the pointer rests on one of its buttons.
#pragma once

#include "ui_zoombox.h"

#include <QFrame>
#include <QVariant>

class ZoomBox : public QFrame, public Ui::ZoomBox
{
    Q_OBJECT

public:
    // zoomTarget offers the slots zoomIn(), zoomOut() and resetZoom() and
    // the signal zoomFactorChanged(qreal).
    ZoomBox(QObject *zoomTarget, QWidget *parent);
    ~ZoomBox() override;

    // Theme colours: "fontColor", "hoverFontColor", "hoverColor" and
    // "backgroundColor"; other names are ignored.
    void setStyleProperty(const QString &name, const QVariant &value);
    void fade(bool out);

    bool isHideTimerRunning() const { return m_hideTimerId != 0; }
    // Lasts of the fade and of the wait before hiding.
    static constexpr int FadeDuration = 500;
    static constexpr int HideDelay = 2000;

public slots:
    void on_ZoomFactorChanged(qreal zoomFactor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void stopHideTimer();
    void startHideTimer();
    bool anyButtonHovered() const;

    int m_hideTimerId = 0;
};

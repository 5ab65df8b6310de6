// The scroll area in which a modern form lays out its grid. Its minimum size
// hint lets the window grow with the form up to what still fits on the
// screen, and on the first show of a window with an action panel it opens the
// window on the whole form. It keeps the focused field in view.
#pragma once

#include "view/core/node.h"

#include <QPointer>
#include <QScrollArea>
#include <QSize>

class View;
class WMainWindow;

class WScrollView : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(bool adaptMinSize READ adaptMinSize)

public:
    // window: the form's main window, watched for its first show.
    WScrollView(View *view, const NodePointer &form, WMainWindow *window, QWidget *parent,
                const QString &name, bool adaptMinSize);
    ~WScrollView() override;

    // The form's grid; the area shows it and resizes it with itself.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content.data(); }
    bool adaptMinSize() const { return m_adaptMinSize; }
    // The least minimum size hint, the form's "minWidth" and "minHeight" in
    // pixels when it gives them.
    void setMinimumWidthFloor(int pixels) { m_minimumWidthFloor = pixels; }
    void setMinimumHeightFloor(int pixels) { m_minimumHeightFloor = pixels; }
    int minimumWidthFloor() const { return m_minimumWidthFloor; }
    int minimumHeightFloor() const { return m_minimumHeightFloor; }
    QSize lastMinimumHint() const { return m_lastMinimumHint; }
    // A dialog or menu of the window became active: the minimum size raised
    // at the first show goes back to 0 after 400 ms.
    void restartMinimumResetTimer();

    QString paletteForegroundColor() const;
    QString paletteBackgroundColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Scrolls the area so that the widget shows with a margin of 50 pixels;
    // a widget larger than the area shows from its top-left corner. A widget
    // outside the area leaves it as it is.
    static void scrollToWidget(QScrollArea *area, QWidget *widget);

public slots:
    void updateScroll();

protected:
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void keepFocusInView();

    QPointer<QWidget> m_content;
    QPointer<View> m_view;
    NodePointer m_form;
    QPointer<WMainWindow> m_window;
    bool m_adaptMinSize = true;
    int m_minimumWidthFloor = 50;
    int m_minimumHeightFloor = 13;
    int m_updateTimer = 0;
    int m_minimumResetTimer = 0;
    mutable QSize m_lastMinimumHint;
    mutable bool m_computingHint = false;
    mutable QSize m_initialHint{-1, -1};
    mutable bool m_initialHintStored = false;
};

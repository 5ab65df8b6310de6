// The QLabel of Label fields: takes part in the size fixing of the show pass,
// offers Copy and Select All merged into the application's menu, and opens
// only web and mail links of an html label.
#pragma once

#include "view/core/shared.h"
#include "view/widget/sizefixable.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class FWidget;
class QMouseEvent;
class Node;
class View;

class WLabel : public QLabel, public SizeFixable
{
    Q_OBJECT
    Q_PROPERTY(QString paletteBackgroundColor READ paletteBackgroundColor)
    Q_PROPERTY(QString paletteForegroundColor READ paletteForegroundColor)

public:
    WLabel(QWidget *parent, const QString &name, FWidget *controller);
    ~WLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QString paletteBackgroundColor() const;
    QString paletteForegroundColor() const;

    // Schemes a link of the label may open: a file: or custom-scheme link
    // in the runtime's text must not start a program.
    static bool isOpenableLink(const QUrl &url);

public slots:
    // Hands the label a press's release the table took, then hides it.
    void checkHide();
    void copy();
    void selectAll();
    // Opens a link through the desktop when its scheme is allowed.
    void openLink(const QString &link);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Drawn over a table cell: the table sees the mouse too.
    bool isInTableCell() const;

    // A press on a display-array cell's label: the table takes the press
    // and its release, so a link click needs this release replayed.
    std::unique_ptr<QMouseEvent> m_pendingRelease;
    QPointer<FWidget> m_controller;
    QPointer<View> m_view;
};

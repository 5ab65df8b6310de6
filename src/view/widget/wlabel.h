// The QLabel of Label fields: takes part in the size fixing of the show pass,
// offers Copy and Select All merged into the application's menu, and opens
// only web and mail links of an html label.
#pragma once

#include "view/core/shared.h"
#include "view/widget/sizefixable.h"

#include <QColor>
#include <QFont>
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
    // A label built for a node without a controller (the link button): its
    // accessible texts are the node's name and comment.
    WLabel(QWidget *parent, const QString &name, View *view, const Shared<Node> &node);
    ~WLabel() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

    // True when the font's metrics give this label's size exactly as its
    // text document does: plain single-line text, every character in the
    // label's own font (a fallback font's line would set the document's
    // line height), a font without leading (a document line counts it, the
    // metrics' height does not).
    bool measuresWithoutDocument() const;

    // Sets the text interaction flags. Qt gives a selectable plain label a
    // text control (a document, its layout, a cursor) as soon as it has
    // text; this label makes it only before it is first painted or used,
    // so a form's labels are sized and placed without one each (a label is
    // painted before it can be clicked; a label given focus gets its flags
    // first).
    void setInteraction(Qt::TextInteractionFlags flags);
    // Gives the label the flags setInteraction put off.
    void ensureInteraction();
    bool isInteractionDeferred() const { return m_interactionDeferred; }

    QString paletteBackgroundColor() const;
    QString paletteForegroundColor() const;

    // The AUI tree viewer's marks: yellow in its label debug mode, red for
    // its selected node. Set them between saveBackgroundColor and
    // applyDebugHighlight.
    void setYellowHighlight(bool on) { m_yellowHighlight = on; }
    void setRedHighlight(bool on) { m_redHighlight = on; }
    bool hasYellowHighlight() const { return m_yellowHighlight; }
    bool hasRedHighlight() const { return m_redHighlight; }
    void saveBackgroundColor(bool force);
    void applyDebugHighlight();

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
    bool event(QEvent *event) override;

private:
    // QLabel's size for its text measured by the font's metrics, without
    // laying out the selectable label's text document.
    QSize metricsSizeHint() const;

    // Drawn over a table cell: the table sees the mouse too.
    bool isInTableCell() const;

    // A press on a display-array cell's label: the table takes the press
    // and its release, so a link click needs this release replayed.
    std::unique_ptr<QMouseEvent> m_pendingRelease;
    QColor m_savedBackground;
    QPointer<FWidget> m_controller;
    QPointer<View> m_view;
    Shared<Node> m_node;
    bool m_yellowHighlight = false;
    bool m_redHighlight = false;
    bool m_colorSaved = false;
    bool m_highlightBusy = false;
    Qt::TextInteractionFlags m_interaction;
    bool m_interactionDeferred = false;

    // The last metrics measure and what it was taken from: a layout asks
    // for the size and the minimum size of every label, each time the
    // same until the label changes. Fonts are compared as copies, so a
    // font that was set again is measured again.
    struct MetricsMeasure
    {
        QString text;
        QFont font;
        QMargins margins;
        int alignment = 0;
        int margin = 0;
        int indent = 0;
        int frameWidth = 0;
        QSize minimumSize;
        QSize size;
        bool valid = false;
    };
    mutable MetricsMeasure m_measure;
    // Whether every character of the text is in the font, for the text and
    // font it was checked with.
    mutable QString m_checkedText;
    mutable QFont m_checkedFont;
    mutable bool m_charactersInFont = false;
    mutable bool m_charactersChecked = false;
};

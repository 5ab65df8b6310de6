// The traditional window strategy: the window is a framed area of character
// cells inside the application's root window, with its message, error and
// comment lines on cell lines the runtime gives.
#pragma once

#include "view/compat/nwindowprivate.h"
#include "view/nodes/nwindow.h"
#include "view/nodes/statusbar.h"
#include "view/widget/compatwgrid.h"

#include <QPointer>

class NWindowPrivateCompat : public NWindowPrivate
{
public:
    explicit NWindowPrivateCompat(NWindow *window);

    QWidget *createWidget() override;
    bool isCompat() const override { return true; }
    QWidget *layoutWidget() const override;
    void releaseWidgets() override;
    void afterChildrenBuilt() override;
    void applyColors(const QColor &foreground, const QColor &background) override;
    void afterSizeChange() override;
    void insertFormWidget(QWidget *formWidget) override;
    void expansionFlags(bool *horizontal, bool *vertical) override;
    void activate() override;
    void showMessageLine(const NodePointer &message) override;
    void showErrorLine(const NodePointer &message) override;
    void showCommentLine(const NodePointer &node, const QString &text) override;
    // A message on one line of the label's surface; none, or one without
    // text, hides the label.
    virtual void showStatusLine(const NodePointer &message, StatusLabel *label, int line);

    CompatWGrid *grid() const { return m_grid.data(); }
    StatusLabel *messageLabel() const { return m_messageLabel.data(); }
    StatusLabel *commentLabel() const { return m_commentLabel.data(); }
    StatusLabel *menuCommentLabel() const { return m_menuCommentLabel.data(); }
    StatusLabel *menuFakeLabel() const { return m_menuFakeLabel.data(); }
    StatusLabel *errorLabel() const { return m_errorLabel.data(); }
    bool errorShown() const { return m_errorShown; }

    // The largest number of cells a window, position or line may take: far
    // beyond any screen, and small enough that no pixel size overflows.
    static constexpr int MaxCells = 2000;
    // A cell count or line the runtime sent, bounded to +/- MaxCells; text
    // that is no number gives 0.
    static int cells(const QString &text);
    static int cells(int value);
    // The surface position of a window at cell (posX, posY).
    static QPoint windowPosition(int posX, int posY, int border, double cellWidth,
                                 double cellHeight);
    // The least size of a window of width x height cells.
    static QSize windowMinimumSize(int width, int height, int border, double cellWidth,
                                   double cellHeight);
    // The lines the status labels go to, before the border is added.
    static int messageLineFor(int messageLine, int height);
    static int errorLineFor(int errorLine, int rootHeight);
    // -1 when the menu line is absent.
    static int menuCommentLineFor(int menuLine, int formLine);
    static int commentLineFor(int commentLine, int gridHeight);

private:
    void sizeGrid();
    int borderCells() const;

    QPointer<CompatWGrid> m_grid;
    QPointer<StatusLabel> m_menuCommentLabel;
    QPointer<StatusLabel> m_menuFakeLabel;
    QPointer<StatusLabel> m_messageLabel;
    QPointer<StatusLabel> m_errorLabel;
    QPointer<StatusLabel> m_commentLabel;
    QPointer<QWidget> m_formWidget;
    bool m_errorShown = false;
};

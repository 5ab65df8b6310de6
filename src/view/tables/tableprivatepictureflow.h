// The picture-flow strategy: the rows of a table whose first column holds
// images, shown as a WPictureFlow over the table model. Only what a picture
// flow needs; the item-view operations answer nothing.
#pragma once

#include "view/tables/tableprivate.h"
#include "view/widget/wpictureflow.h"

#include <QPointer>

class TablePrivatePictureFlow : public TablePrivate
{
public:
    explicit TablePrivatePictureFlow(const NodePointer &node);
    ~TablePrivatePictureFlow() override;

    int viewKind() const override { return 2; }
    bool isItemView() const override { return false; }
    int fittingRowCount() const override { return 7; }
    QWidget *widget() const override;
    void setCurrentRow(int row) override;
    int currentViewRow() const override;
    int currentPageRow() const override { return currentViewRow(); }
    int currentViewRowAgain() const override { return currentViewRow(); }
    QModelIndex currentIndex() const override;
    void refreshSlides() override;
    int rowHeight() const override;
    int columnWidth(int) const override { return 0; }
    QRect visualRect(const QModelIndex &) const override { return QRect(); }
    void setColors(const QColor &foreground, const QColor &background) override;
    void setBackgroundColor(const QColor &background) override;

    WPictureFlow *pictureFlow() const { return m_pictureFlow.data(); }

    // A "pictureFlow" table whose first column shows images.
    static bool wantsPictureFlow(Node *table);

protected:
    QWidget *createView(QWidget *parent) override;

private:
    QPointer<WPictureFlow> m_pictureFlow;
};

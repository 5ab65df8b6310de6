// Delegates whose cells the application style draws directly, with one
// reused option per delegate (progress bars, sliders and RipBUTTON cells),
// and the RipBMP cells grabbed from their button.
#pragma once

#include "view/widget/witemdelegate.h"

#include <QStyleOptionButton>
#include <QStyleOptionProgressBar>
#include <QStyleOptionSlider>

#include <memory>

class QProgressBar;

class WProgressBarDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    WProgressBarDelegate(TablePrivateItemView *strategy, int column);
    ~WProgressBarDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // The text and its visibility for a progress value, as the column's
    // "percentageVisible" asks: nothing for an empty or false word.
    std::pair<bool, QString> progressText(int progress) const;

    std::unique_ptr<QStyleOptionProgressBar> progressOption;
};

class WSliderDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    WSliderDelegate(TablePrivateItemView *strategy, int column);
    ~WSliderDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool wantsMouseOver(bool displayArray) const override { return !displayArray; }
    bool highlightsCurrentRow() const override { return styleHighlightsCurrentRow(); }

    std::unique_ptr<QStyleOptionSlider> sliderOption;
};

class WRipButtonDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    WRipButtonDelegate(TablePrivateItemView *strategy, int column);
    ~WRipButtonDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    bool wantsMouseOver(bool) const override { return true; }
    bool isClickable() const override { return true; }

    std::unique_ptr<QStyleOptionButton> buttonOption;
};

// A RipBMP cell: the column's hidden picture button grabbed on every paint.
class WRipBMPDelegate : public WItemDelegate
{
    Q_OBJECT

public:
    using WItemDelegate::WItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    bool isClickable() const override { return true; }
};

#include "view/widget/wstyledcelldelegates.h"

#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "view/core/auivocabulary.h"
#include "view/fields/decoration.h"
#include "view/fields/fwidget.h"
#include "view/styles/styleregistry.h"
#include "view/tables/tableprivateitemview.h"
#include "view/widget/wpushbutton.h"
#include "view/widget/wtablemodel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>

namespace {

int attributeNumber(const DecorationPointer &decoration, const char *name, int fallback)
{
    if (!decoration || !decoration->isAttributeSet(name))
        return fallback;
    QString value;
    decoration->getAttribute(value, name);
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? number : fallback;
}

QString cellValueText(const QModelIndex &index)
{
    auto *model = qobject_cast<const WTableModel *>(index.model());
    const NodePointer value = model ? model->valueNode(index, false) : NodePointer();
    QString text;
    if (value)
        value->getAttribute(text, aui::attr::value);
    return text;
}

// Shared by every progress-bar column; it makes the percentage text.
QProgressBar *textBar()
{
    static QPointer<QProgressBar> bar;
    if (!bar) {
        bar = new QProgressBar;
        bar->setObjectName(QStringLiteral("_CELL_PROGRESS_TEXT"));
        QObject::connect(qApp, &QObject::destroyed, bar, [] { delete bar.data(); });
    }
    return bar;
}

} // namespace

// --- progress bar ---

WProgressBarDelegate::WProgressBarDelegate(TablePrivateItemView *strategy, int column)
    : WItemDelegate(strategy, column)
    , progressOption(std::make_unique<QStyleOptionProgressBar>())
{
    progressOption->minimum = attributeNumber(m_decoration, aui::attr::valueMin, 0);
    progressOption->maximum = attributeNumber(m_decoration, aui::attr::valueMax, 100);
}

WProgressBarDelegate::~WProgressBarDelegate() = default;

std::pair<bool, QString> WProgressBarDelegate::progressText(int progress) const
{
    QString visible;
    if (m_decoration) {
        int state = 0;
        m_decoration->styleAttribute(visible, StyleAttribute::percentageVisible, &state);
    }
    if (visible.isEmpty() || isFalseString(visible))
        return {false, QString()};
    // The text is the share of the column's range; a value outside it is
    // shown at the nearer end rather than keeping the previous cell's text.
    QProgressBar *bar = textBar();
    int low = progressOption->minimum;
    int high = progressOption->maximum;
    if (low >= high) {
        low = 0;
        high = 100;
    }
    bar->setRange(low, high);
    bar->setValue(std::clamp(progress, low, high));
    const bool shown = visible == QLatin1String("system") ? bar->isTextVisible() : true;
    return {shown, bar->text()};
}

void WProgressBarDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    drawBackground(painter, option, index);
    if (!hasCellData(index))
        return;
    progressOption->rect = option.rect;
    progressOption->state = QStyle::State_Horizontal;
    progressOption->progress = cellValueText(index).toInt();
    progressOption->textAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    const auto [shown, text] = progressText(progressOption->progress);
    progressOption->textVisible = shown;
    progressOption->text = shown ? text : QString();
    QApplication::style()->drawControl(QStyle::CE_ProgressBar, progressOption.get(), painter);
}

// --- slider ---

WSliderDelegate::WSliderDelegate(TablePrivateItemView *strategy, int column)
    : WItemDelegate(strategy, column)
    , sliderOption(std::make_unique<QStyleOptionSlider>())
{
    const int step = attributeNumber(m_decoration, aui::attr::step, 1);
    sliderOption->minimum = attributeNumber(m_decoration, aui::attr::valueMin, 0);
    sliderOption->maximum = attributeNumber(m_decoration, aui::attr::valueMax, 100);
    sliderOption->singleStep = step;
    sliderOption->pageStep = step;
    sliderOption->tickInterval = step;
    sliderOption->tickPosition = QSlider::TicksBelow;
    sliderOption->direction = Qt::LeftToRight;
    sliderOption->state = QStyle::State_Horizontal | QStyle::State_Enabled;
    sliderOption->subControls =
        QStyle::SC_SliderGroove | QStyle::SC_SliderHandle | QStyle::SC_SliderTickmarks;
    sliderOption->orientation = Qt::Horizontal;
}

WSliderDelegate::~WSliderDelegate() = default;

void WSliderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    const QStyleOptionViewItem opt = cellOption(option, index);
    drawBackground(painter, opt, index);
    if (!hasCellData(index))
        return;
    painter->save();
    sliderOption->rect = opt.rect;
    const int value = cellValueText(index).toInt();
    sliderOption->sliderPosition = value;
    sliderOption->sliderValue = value;
    QStyle *style = QApplication::style();
    const QPoint press = m_strategy ? m_strategy->editorPressPosition() : QPoint();
    const bool onHandle =
        press != QPoint(0, 0) && style->hitTestComplexControl(QStyle::CC_Slider, sliderOption.get(),
                                                              press) == QStyle::SC_SliderHandle;
    sliderOption->state.setFlag(QStyle::State_HasFocus, onHandle);
    style->drawComplexControl(QStyle::CC_Slider, sliderOption.get(), painter);
    painter->restore();
}

// --- RipBUTTON ---

WRipButtonDelegate::WRipButtonDelegate(TablePrivateItemView *strategy, int column)
    : WItemDelegate(strategy, column)
    , buttonOption(std::make_unique<QStyleOptionButton>())
{}

WRipButtonDelegate::~WRipButtonDelegate() = default;

void WRipButtonDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    drawBackground(painter, option, index);
    if (!hasCellData(index))
        return;
    painter->save();
    buttonOption->rect = option.rect;
    buttonOption->text = cellValueText(index);
    painter->setFont(index.data(Qt::FontRole).value<QFont>());
    const QWidget *own = m_strategy ? m_strategy->widget() : nullptr;
    const QPoint press = m_strategy ? m_strategy->editorPressPosition() : QPoint();
    if (!own || own->isEnabled()) {
        buttonOption->state |= QStyle::State_Enabled;
        buttonOption->state.setFlag(QStyle::State_MouseOver,
                                    press != QPoint(0, 0) && option.rect.contains(press));
    } else {
        buttonOption->state &= ~QStyle::State_Enabled;
    }
    QApplication::style()->drawControl(QStyle::CE_PushButton, buttonOption.get(), painter);
    painter->restore();
}

void WRipButtonDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *button = qobject_cast<WPushButton *>(editor)) {
        button->setText(index.data(Qt::EditRole).toString());
        replayPendingPress(editor);
    }
}

// --- RipBMP ---

void WRipBMPDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    if (isOutsideBuffer(index))
        return;
    drawBackground(painter, option, index);
    WTableItem *cell = nullptr;
    if (!hasCellData(index, &cell) || !cell)
        return;
    FWidget *controller = paintController();
    if (!controller) {
        auto *model = qobject_cast<const WTableModel *>(index.model());
        controller = ensurePaintController(model ? model->valueNode(index, false) : NodePointer(),
                                           m_decoration, false);
    }
    auto *button = controller ? qobject_cast<QAbstractButton *>(controller->widget()) : nullptr;
    if (!button)
        return;
    button->setFixedSize(option.rect.size());
    if (cell->testFlag(WTableItem::hasPixmap) && !cell->pixmap.isNull())
        button->setIcon(QIcon(cell->pixmap));
    else if (cell->testFlag(WTableItem::hasSvg) && cell->svgRenderer)
        button->setIcon(QIcon(svgToPixmap(cell->svgRenderer, option.rect.width(),
                                          option.rect.height(), true, false)));
    applyCellColors(
        option.palette, option.showDecorationSelected && (option.state & QStyle::State_Selected),
        option.state & QStyle::State_Enabled, option.state & QStyle::State_Active, index, button);
    button->setWindowFlags(Qt::SplashScreen);
    painter->drawPixmap(option.rect, button->grab());
}

void WRipBMPDelegate::setEditorData(QWidget *editor, const QModelIndex &) const
{
    replayPendingPress(editor);
}

#include "view/fields/flabel.h"

#include "common/logmessage.h"
#include "connection/connectionhost.h"
#include "view/core/auivocabulary.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wlabel.h"
#include "view/widget/wtablemodel.h"

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPointer>
#include <QTextDocument>

FLabel::FLabel(View *view, const Shared<FormElement> &formElement,
               const Shared<Decoration> &decoration, QWidget *parent)
    : FWidget(view, formElement, decoration, nullptr, QString())
{
    const QString name = formElement  ? formElement->qaObjectName()
                         : decoration ? decoration->qaObjectName()
                                      : QString();
    auto *label = new WLabel(parent, name, this);
    setWidgets(label, nullptr);
    refreshAccessibility();
    m_richText = styleValue(StyleAttribute::textFormat) == QLatin1String("html");
    if (m_richText) {
        label->setTextFormat(Qt::RichText);
        label->setInteraction(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setInteraction(Qt::TextSelectableByMouse);
    }
    if ((!formElement || !formElement->isInValueContainer()) && decoration &&
        decoration->getSizePolicy() == QLatin1String("fixed")) {
        decoration->applyStyleFont(label, -1);
        label->fixedSize =
            label->sizeHint().expandedTo(QSize(cachedPixelWidth(), cachedPixelHeight()));
    }
    if (formElement && formElement->isInValueContainer() && parent)
        attachToContainer(formElement);
    installEventFilterOn(label);
}

FLabel::~FLabel() = default;

WLabel *FLabel::label() const
{
    return qobject_cast<WLabel *>(widget());
}

QString FLabel::plainText() const
{
    const WLabel *own = label();
    if (!own)
        return QString();
    if (!m_richText)
        return own->text();
    QTextDocument document;
    document.setHtml(own->text());
    return document.toPlainText();
}

void FLabel::updateAttribute(const char *name, const QString &value)
{
    WLabel *own = label();
    if (name == aui::attr::text || name == aui::attr::value) {
        if (!own)
            return;
        own->setText(decoration() ? decoration()->displayText(value) : value);
        const QString accessible = plainText();
        own->setAccessibleName(accessible);
        QString log =
            QStringLiteral(" flabel.cpp:%1 - %2").arg(QString::number(__LINE__), own->objectName());
        if (!accessible.isEmpty())
            log += QStringLiteral(" - accessibleName: '%1'").arg(accessible);
        if (ConnectionHost *host = ConnectionHost::instance())
            host->writeLog(LogMessage(LogMessage::Accessibility, LogMessage::Lowest,
                                      QStringLiteral("-1"), log));
        if (WTableItem *item = cellItem())
            setWTableItemValue(item, value);
    } else if (name == aui::attr::justify || name == aui::attr::numAlign) {
        m_alignmentDirty = true;
    } else if (name == aui::attr::hidden) {
        if (formElement())
            formElement()->Node::attributeChanged(name, value);
    } else {
        FWidget::updateAttribute(name, value);
    }
}

WTableItem *FLabel::cellItem() const
{
    if (!tableStrategy() || !(formElement() && formElement()->isInValueContainer()))
        return nullptr;
    return const_cast<FLabel *>(this)->tableItem(tableStrategy(), -1, false);
}

WTableItem *FLabel::getTableItemDebug()
{
    return cellItem();
}

void FLabel::setWTableItemValue(WTableItem *item, const QString &value)
{
    if (!item)
        return;
    item->lastValue = value;
    const QString shown = decoration() ? decoration()->displayText(value) : value;
    if (shown != item->text)
        item->setText(shown);
}

void FLabel::setCurrent(bool current)
{
    const bool changed = current != isCurrentMarked();
    FWidget::setCurrent(current);
    // The label shows the current row's colours at once, not with the next
    // update of its own.
    if (changed)
        applyStyleColors();
}

void FLabel::doApplyColor(const QColor &foreground, const QColor &background) const
{
    // The label over the edited cell shows the cell's colours as well: the
    // view does not paint the item under an open editor.
    if (WTableItem *item = cellItem())
        item->setColors(foreground, background);
    FWidget::doApplyColor(foreground, background);
}

void FLabel::afterUpdateDone()
{
    FWidget::afterUpdateDone();
    if (m_alignmentDirty) {
        updateAlignment();
        m_alignmentDirty = false;
    }
    WTableItem *item = cellItem();
    if (item && item->testFlag(WTableItem::changed) && !item->testFlag(WTableItem::locked)) {
        item->notifyChanged();
        item->setFlag(WTableItem::changed, false);
    }
}

int FLabel::frameWidth() const
{
    return 0;
}

void FLabel::updateAlignment() const
{
    WLabel *own = label();
    const Decoration *d = decoration();
    if (!own || !d)
        return;
    Qt::Alignment alignment = Qt::AlignLeft;
    if (d->hasJustify() && d->isSetJustify()) {
        if (d->getJustify() == QLatin1String("right"))
            alignment = Qt::AlignRight;
        else if (d->getJustify() == QLatin1String("center"))
            alignment = Qt::AlignHCenter;
    } else if (const Node *container = d->parentNode().get();
               container && container->getNumAlign()) {
        alignment = Qt::AlignRight;
    }
    own->setAlignment(alignment | Qt::AlignVCenter);
}

void FLabel::copyToClipboard() const
{
    QGuiApplication::clipboard()->setText(plainText());
}

bool FLabel::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    FormElement *element = formElement();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) && element &&
        element->isInValueContainer()) {
        if (WTableItem *item = cellItem())
            item->commit();
        return false;
    }
    if (type != QEvent::MouseButtonPress)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!element)
        return decoration() && decoration()->handleDebugClick(w, mouse);
    const QPointer<FLabel> guard(this);
    handleMatrixClick();
    if (!guard)
        return true;
    if (element->handleDebugClick(w, mouse))
        return true;
    // A cell's press also reaches the array under the label.
    if (element && element->isInValueContainer() && w && w->parentWidget()) {
        QWidget *under = w->parentWidget();
        QMouseEvent copy(mouse->type(), w->mapTo(under, mouse->position()), mouse->scenePosition(),
                         mouse->globalPosition(), mouse->button(), mouse->buttons(),
                         mouse->modifiers(), mouse->pointingDevice());
        const QPointer<QWidget> label(w);
        QCoreApplication::sendEvent(under, &copy);
        // The array may have taken its editor away.
        if (!label || !guard)
            return true;
    }
    return false;
}

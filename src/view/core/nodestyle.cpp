// Presentation styles, fonts and images of a node: the style lookup, colours,
// gradients, frame shapes and fonts applied to its widget, and the image
// hand-over from the image factory.
#include "view/core/node.h"

#include "common/defaultvalues.h"
#include "common/pixmaputils.h"
#include "common/textutils.h"
#include "common/widgetutils.h"
#include "common/wttfsvgrenderer.h"
#include "view/compat/nwindowprivatecompat.h"
#include "view/core/auivocabulary.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/styles/colornames.h"
#include "view/styles/pixmapfactory.h"
#include "view/styles/styleregistry.h"
#include "view/widget/wtextedit.h"
#include "view/widget/wtexteditwithsearch.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>

namespace {

// Resolved style texts, kept for the life of the process: the same texts
// recur on every field of every form.
QHash<QString, QString> &fontFamilyCache()
{
    static QHash<QString, QString> cache;
    return cache;
}

QHash<QString, double> &fontSizeCache()
{
    static QHash<QString, double> cache;
    return cache;
}

QHash<QString, int> &frameStyleCache()
{
    static QHash<QString, int> cache;
    return cache;
}

// Sizes images of nodes that have no widget of their own; never shown.
QWidget *sizeReferenceWidget()
{
    // Built on first use, because a QWidget needs a running QApplication. It is held by a bare
    // pointer and not deleted, so no static destructor runs on a widget after the application
    // object has gone.
    static QPushButton *button = new QPushButton;
    return button;
}

// The family the desktop uses for a name. Generic names ("monospace",
// "serif", ...) are no installed family of their own: the font matcher's
// choice for them stands in.
QString systemSubstitute(const QString &family)
{
    // QFont::substitute() hands back the name itself when no substitution is registered, so a
    // different name means the desktop has configured one, and that takes precedence over the
    // generic names below.
    const QString substitute = QFont::substitute(family);
    if (substitute.compare(family, Qt::CaseInsensitive) != 0)
        return substitute;
    const QString lower = family.toLower();
    if (lower == QLatin1String("monospace"))
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    QFont probe(family);
    if (lower == QLatin1String("serif"))
        probe.setStyleHint(QFont::Serif);
    else if (lower == QLatin1String("sans-serif") || lower == QLatin1String("sans"))
        probe.setStyleHint(QFont::SansSerif);
    else if (lower == QLatin1String("cursive"))
        probe.setStyleHint(QFont::Cursive);
    else if (lower == QLatin1String("fantasy"))
        probe.setStyleHint(QFont::Fantasy);
    else
        return family;
    // QFontInfo reports the family the matcher really picked; probe.family() would only repeat the
    // generic name that was asked for.
    return QFontInfo(probe).family();
}

// The first family of a comma-separated list that is installed; empty when
// none is.
QString resolveFamily(const QString &list)
{
    const QStringList &installed = fontFamilies();
    for (QString part : list.split(QLatin1Char(','))) {
        part = part.trimmed().remove(QLatin1Char('\''));
        if (part.isEmpty())
            continue;
        // The list search is case-sensitive, so the lower-cased name is found only if
        // fontFamilies() lists lower-case names. The result is lower case too. For "'Foo', serif"
        // with Foo not installed, the loop goes on to whatever serif stands for.
        const QString family = systemSubstitute(part).toLower();
        if (installed.contains(family))
            return family;
    }
    return QString();
}

// Turns a size text into points; the text must not be empty, since its first character is read
// unchecked. With a default font of 9 points, "2em" gives 18, "11pt" and "11" give 11, and "large"
// gives int(13.5) = 13. Other words give the default size, cut to a whole number.
double fontSizeFromText(const QString &text)
{
    // Relative sizes refer to the application's default font, not to the font inherited from the
    // parent node.
    const double base = QFont().pointSizeF();
    const QChar first = text.at(0);
    if (first.isDigit() || first == QLatin1Char('.')) {
        if (text.endsWith(QLatin1String("em")))
            return base * text.chopped(2).toDouble();
        return QString(text).remove(QLatin1String("pt")).toDouble();
    }
    static const struct
    {
        const char *word;
        double factor;
    } words[] = {
        {"xx-small", 0.6}, {"x-small", 0.8}, {"medium", 1.1},
        {"large", 1.5},    {"x-large", 2.0}, {"xx-large", 3.0},
    };
    for (const auto &entry : words) {
        if (text == QLatin1String(entry.word))
            return int(base * entry.factor);
    }
    return int(base);
}

// Combines a shape and a shadow from words in whatever order and letter case they come; of several
// shapes or several shadows the last one counts. "Sunken Panel" gives QFrame::Panel |
// QFrame::Sunken. Unknown words are passed over.
int frameStyleFromText(const QString &text)
{
    int shape = -1;
    int shadow = QFrame::Plain;
    for (const QString &word : text.toLower().split(QLatin1Char(' '))) {
        if (word == QLatin1String("box"))
            shape = QFrame::Box;
        else if (word == QLatin1String("panel"))
            shape = QFrame::Panel;
        else if (word == QLatin1String("winpanel"))
            shape = QFrame::WinPanel;
        else if (word == QLatin1String("styledpanel") || word == QLatin1String("groupboxpanel") ||
                 word == QLatin1String("toolbarpanel") || word == QLatin1String("menubarpanel") ||
                 word == QLatin1String("popuppanel") || word == QLatin1String("lineeditpanel") ||
                 word == QLatin1String("tabwidgetpanel") || word == QLatin1String("1") ||
                 word == QLatin1String("yes") || word == QLatin1String("true"))
            shape = QFrame::StyledPanel;
        else if (word == QLatin1String("raised"))
            shadow = QFrame::Raised;
        else if (word == QLatin1String("sunken"))
            shadow = QFrame::Sunken;
    }
    // A shadow word alone makes no frame: "raised" leaves shape at -1 and so ends as NoFrame, as
    // does "no".
    return shape < 0 ? int(QFrame::NoFrame) : shape | shadow;
}

// Lets callers skip a whole group of lookups when no style mentions the attribute. A missing view
// or registry counts as unused.
bool styleUsed(const View *view, int attribute)
{
    const StyleRegistry *registry = view ? view->styleRegistry() : nullptr;
    return registry && registry->isAttributeUsed(attribute);
}

} // namespace

// Looks the attribute up for this node's tag and style name, then among the universal styles. The
// state is read and written: -1 becomes 0 in the caller's variable, but only once the attribute is
// known to be in use. Callers that need their value unchanged pass a copy; a null pointer means
// state 0.
void Node::styleAttribute(QString &value, int attribute, int *state)
{
    const StyleRegistry *registry = m_view ? m_view->styleRegistry() : nullptr;
    if (!registry || !registry->isAttributeUsed(attribute)) {
        value = emptyString();
        return;
    }
    int pseudoState = 0;
    if (state) {
        if (*state == -1)
            *state = 0;
        pseudoState = *state;
    }
    int matched = -1;
    value = registry->lookup(attribute, tag(), styleName(), pseudoState, &matched);
    // Only a null result falls through to the universal styles; a match that is empty but not null
    // stands.
    if (value.isNull())
        value = registry->lookupUniversal(attribute, pseudoState, &matched);
}

// Sets colours first, then font, background image and frame through applyFont(). Each path ends in
// applyFont(), including the early return for gradients.
void Node::applyStyle(int *state)
{
    const QColor transparent(0, 0, 0, 0);
    if (styleUsed(m_view, StyleAttribute::textColor) ||
        styleUsed(m_view, StyleAttribute::backgroundColor)) {
        QString name;
        styleAttribute(name, StyleAttribute::backgroundColor, state);
        QColor background = colorFromName(name);
        styleAttribute(name, StyleAttribute::textColor, state);
        const QColor foreground = colorFromName(name);
        // A node that is opaque by default and has no valid background colour passes the invalid
        // colour on to applyColors(). One that is transparent by default gets the transparent
        // colour instead, and no gradient is looked up for it.
        if (transparentByDefault() || background.isValid()) {
            if (!background.isValid()) {
                background = transparent;
            } else if (styleUsed(m_view, StyleAttribute::backgroundGradientType)) {
                QString type;
                styleAttribute(type, StyleAttribute::backgroundGradientType, state);
                styleAttribute(name, StyleAttribute::backgroundGradientColor, state);
                const QColor second = colorFromName(name);
                if (!type.isEmpty() && second.isValid()) {
                    // The gradient needs a type and two valid colours, otherwise the plain
                    // background is used. applyColors() resets the palette, so it has to run
                    // before the gradient is set.
                    applyColors(foreground, transparent);
                    applyGradient(gradientFromString(type, background, second));
                    applyFont(state);
                    return;
                }
            }
        }
        applyColors(foreground, background);
    } else {
        // No style uses either colour, yet the palette is still reset so that colours from an
        // earlier style do not linger.
        applyColors(QColor(), transparentByDefault() ? transparent : QColor());
    }
    applyFont(state);
}

void Node::applyColors(const QColor &foreground, const QColor &background)
{
    QWidget *w = m_widget.data();
    if (!w)
        return;
    // Starts from an empty palette, so that roles set by a previous call do not mix with the new
    // colours.
    w->setPalette(QPalette());
    setColors(w, foreground, background, QPalette::All);
}

void Node::applyGradient(const QGradient &gradient)
{
    if (QWidget *w = m_widget.data())
        setBackgroundGradient(w, gradient);
}

void Node::applyFont(int *state)
{
    if (QWidget *w = m_widget.data())
        applyStyleFont(w, state ? *state : -1);
}

// Works on a given widget, which need not be the node's own. The state is passed by value, so the
// lookups below may turn -1 into 0 without the caller noticing.
void Node::applyStyleFont(QWidget *widget, int state)
{
    if (!widget)
        return;
    // Fonts are looked up without pseudo-state.
    applyFontToWidget(widget, -1);
    QString image;
    styleAttribute(image, StyleAttribute::backgroundImage, &state);
    if (!image.isNull() && m_view && m_view->pixMapFactory())
        m_view->pixMapFactory()->requestPixmap(NodePointer(this), image, false, true);
    applyFrameStyle(widget, &state);
}

// Accepts any QObject and does nothing for those that are neither a frame nor a line edit.
void Node::applyFrameStyle(QObject *widget, int *state)
{
    // A text edit's frame is its editor's: the frame around the editor and
    // its search bar has none of its own.
    auto *textEdit = qobject_cast<WTextEditWithSearch *>(widget);
    auto *frame =
        textEdit ? static_cast<QFrame *>(textEdit->editor()) : qobject_cast<QFrame *>(widget);
    QString value;
    // QLineEdit is not a QFrame: it has no line widths or shapes, so only a border text that means
    // false has an effect.
    if (!frame) {
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            styleAttribute(value, StyleAttribute::border, state);
            if (isFalseString(value))
                edit->setFrame(false);
        }
        return;
    }
    styleAttribute(value, StyleAttribute::lineWidth, state);
    // Widths from the runtime: a negative one would upset the frame's
    // geometry.
    if (!value.isEmpty())
        frame->setLineWidth(qMax(0, value.toInt()));
    styleAttribute(value, StyleAttribute::midLineWidth, state);
    if (!value.isEmpty())
        frame->setMidLineWidth(qMax(0, value.toInt()));
    // The widths are set before this point, so they take effect even if no border is given and the
    // frame keeps its present shape.
    styleAttribute(value, StyleAttribute::border, state);
    if (value.isEmpty())
        return;
    QHash<QString, int> &cache = frameStyleCache();
    auto it = cache.constFind(value);
    if (it == cache.constEnd())
        it = cache.insert(value, frameStyleFromText(value));
    frame->setFrameStyle(*it);
}

// Replaces the widget's font with one computed from the parent's font. Since font() of child nodes
// reads the widget, children styled later inherit what is set here.
void Node::applyFontToWidget(QWidget *widget, int state)
{
    if (!widget)
        return;
    const QFont computed = computeFont(inheritedFont(), state);
    // Overline and fixed pitch stay behind.
    QFont font(computed.family(), computed.pointSize(), computed.weight(), computed.italic());
    // The constructor above takes whole points only; a size such as 9.5 is restored here.
    // pointSizeF() is -1 for a font sized in pixels, hence the test.
    if (computed.pointSizeF() > 0)
        font.setPointSizeF(computed.pointSizeF());
    font.setUnderline(computed.underline());
    font.setStrikeOut(computed.strikeOut());
    font.setKerning(computed.kerning());
    widget->setFont(font);
}

// Looks one level up only: the parent answers with its widget's font, or with its stored m_font
// when it has no widget. A node without a parent starts from its own m_font.
QFont Node::inheritedFont()
{
    return m_parent ? m_parent->font() : m_font;
}

QFont Node::font()
{
    if (QWidget *w = m_widget.data())
        return w->font();
    return m_font;
}

// Derives a font from base without touching a widget. Anything the styles and the node's
// attributes leave open keeps the value from base.
QFont Node::computeFont(const QFont &base, int state)
{
    QFont font(base);
    QString value;
    bool fixed = hasFontPitch() && isSetFontPitch() && getFontPitch() == QLatin1String("fixed");
    // Without an explicit fixed pitch, compat rendering in traditional mode still asks for one,
    // unless the node's window has a strategy of another kind than NWindowPrivateCompat. No window
    // or no strategy counts as fixed.
    if (!fixed && isCompatRendered()) {
        const auto *root =
            m_view ? dynamic_cast<const NUserInterface *>(m_view->userInterfaceNode().get())
                   : nullptr;
        if (root && root->isTraditionalMode()) {
            auto *owner = dynamic_cast<NWindow *>(window().get());
            fixed = !owner || !owner->strategy() ||
                    dynamic_cast<NWindowPrivateCompat *>(owner->strategy());
        }
    }
    // A fixed pitch wins over the style: the fontFamily attribute is then not even looked up.
    if (fixed) {
        font.setFamily(systemSubstitute(QStringLiteral("monospace")));
        font.setFixedPitch(true);
    } else if (styleUsed(m_view, StyleAttribute::fontFamily)) {
        // A copy, because styleAttribute() may write to it; each lookup in this method starts
        // again from the state passed in.
        int s = state;
        styleAttribute(value, StyleAttribute::fontFamily, &s);
        if (!value.isEmpty()) {
            QHash<QString, QString> &cache = fontFamilyCache();
            auto it = cache.constFind(value);
            // Only families that were found are cached. If none of the list is installed, the base
            // family stays and the list is resolved again next time.
            if (it == cache.constEnd()) {
                const QString family = resolveFamily(value);
                if (!family.isEmpty())
                    it = cache.insert(value, family);
            }
            if (it != cache.constEnd())
                font.setFamily(*it);
        }
    }
    if (styleUsed(m_view, StyleAttribute::fontSize)) {
        int s = state;
        styleAttribute(value, StyleAttribute::fontSize, &s);
        if (!value.isEmpty()) {
            QHash<QString, double> &cache = fontSizeCache();
            auto it = cache.constFind(value);
            if (it == cache.constEnd())
                it = cache.insert(value, fontSizeFromText(value));
            // A size that reads as no number leaves the base size.
            if (*it > 0)
                font.setPointSizeF(*it);
        }
    }
    // The node's own bold attribute goes before the style's weight. A weight text not listed here
    // leaves the base weight.
    if (hasBold() && isSetBold() && getBold()) {
        font.setWeight(QFont::Bold);
    } else if (styleUsed(m_view, StyleAttribute::fontWeight)) {
        int s = state;
        styleAttribute(value, StyleAttribute::fontWeight, &s);
        if (value == QLatin1String("light"))
            font.setWeight(QFont::Light);
        else if (value == QLatin1String("normal"))
            font.setWeight(QFont::Normal);
        else if (value == QLatin1String("bold"))
            font.setWeight(QFont::Bold);
        else if (value == QLatin1String("demi-bold"))
            font.setWeight(QFont::DemiBold);
        else if (value == QLatin1String("black"))
            font.setWeight(QFont::Black);
    }
    if (styleUsed(m_view, StyleAttribute::fontStyle)) {
        int s = state;
        styleAttribute(value, StyleAttribute::fontStyle, &s);
        if (value == QLatin1String("italic"))
            font.setItalic(true);
    }
    if (styleUsed(m_view, StyleAttribute::textDecoration)) {
        int s = state;
        styleAttribute(value, StyleAttribute::textDecoration, &s);
        // A decoration from the style settles the matter: the return skips the node's own
        // underline attribute below. "none" also clears lines inherited from base, while
        // "underline line-through" adds both to whatever base has.
        if (!value.isNull()) {
            if (value.contains(QLatin1String("none"))) {
                font.setUnderline(false);
                font.setOverline(false);
                font.setStrikeOut(false);
            } else {
                if (value.contains(QLatin1String("underline")))
                    font.setUnderline(true);
                if (value.contains(QLatin1String("overline")))
                    font.setOverline(true);
                if (value.contains(QLatin1String("line-through")))
                    font.setStrikeOut(true);
            }
            return font;
        }
    }
    if (hasUnderline() && isSetUnderline() && getUnderline())
        font.setUnderline(true);
    return font;
}

// --- images ---

bool Node::setPixmap(const QPixmap &pixmap, const QString &, bool apply, Node::pixmapType)
{
    // The result says whether there is a widget to take the image, not whether it was drawn: with
    // apply off or a null pixmap the answer is true and the widget stays as it is.
    if (!m_widget)
        return false;
    if (!apply || pixmap.isNull())
        return true;
    return applyPixmap(pixmap);
}

bool Node::applyPixmap(const QPixmap &pixmap)
{
    QWidget *w = m_widget.data();
    if (!w)
        return false;
    setBackgroundPixmap(w, pixmap);
    return true;
}

namespace {

// Side of the square an SVG is rendered into, taken from a button's height hint. Menus are
// measured by the reference button even when they have a widget.
int imageSide(Node *node)
{
    QWidget *reference = node->widget();
    if (!reference || node->tag() == aui::tag::Menu)
        reference = sizeReferenceWidget();
    return buttonHeightHint(reference);
}

} // namespace

void Node::setSVG(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    const int side = imageSide(this);
    QSvgRenderer renderer(data);
    setPixmap(svgToPixmap(&renderer, side, side, true, true), name, apply, type);
}

void Node::setSVGByFile(const QString &file, const QString &name, bool apply, Node::pixmapType type)
{
    const int side = imageSide(this);
    WTTFSvgRenderer renderer(file + QLatin1String("view\\Node"), name, this);
    setPixmap(svgToPixmap(&renderer, side, side, true, true), name, apply, type);
}

void Node::setMovie(const QByteArray &data, const QString &name, bool apply, Node::pixmapType type)
{
    QPixmap pixmap;
    // Data that cannot be decoded leaves the pixmap null, and setPixmap() then changes nothing.
    // QPixmap holds a single still image, so no animation plays.
    pixmap.loadFromData(data);
    setPixmap(pixmap, name, apply, type);
}

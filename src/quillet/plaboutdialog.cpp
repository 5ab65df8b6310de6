#include "plaboutdialog.h"

#include "pliconset.h"
#include "plversion.h"
#include "ui_plaboutdialog.h"
#include "ui_plaboutdialogvertical.h"

namespace {
QPalette whitePalette()
{
    QPalette palette;
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor grey(127, 127, 127);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::WindowText, disabled ? grey : black);
        palette.setColor(group, QPalette::Text, disabled ? grey : black);
        palette.setColor(group, QPalette::ButtonText, disabled ? grey : black);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::ToolTipText, black);
        for (QPalette::ColorRole role :
             {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::BrightText,
              QPalette::Base, QPalette::Window, QPalette::AlternateBase})
            palette.setColor(group, role, white);
        palette.setColor(group, QPalette::Dark, grey);
        palette.setColor(group, QPalette::Mid, QColor(170, 170, 170));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 220));
    }
    return palette;
}

const char aboutImage[] = ":/resources/images/misc/ostrand_rv_about.png";
} // namespace

PLAboutDialog::PLAboutDialog(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{}

PLAboutDialog::~PLAboutDialog() = default;

QString PLAboutDialog::bodyText()
{
    using namespace PLVersion;
    QString text =
        QStringLiteral("<font face=\"Arial\" size=\"+1\"><b>%1</b></font>\n").arg(productName());
    text += QStringLiteral("Version %1 build-%2\n").arg(version(), build());
    text += QStringLiteral("Target %1\n").arg(target());
    text += QLatin1Char('\n');
    text += QStringLiteral("%1*\n").arg(vendorName());
    if (!secondVendorName().isEmpty())
        text += QStringLiteral("%1**\n").arg(secondVendorName());
    if (!licenceLine().isEmpty())
        text += QStringLiteral("%1\n").arg(licenceLine());
    text += rightsLine();
    return text.replace(QLatin1String("\n"), QLatin1String("<br>"));
}

QString PLAboutDialog::footerText()
{
    using namespace PLVersion;
    QString text = QStringLiteral("<div align=\"right\"><font size=\"-1\">");
    if (!trademarkNotice().isEmpty())
        text += QStringLiteral("* %1").arg(trademarkNotice());
    if (!secondTrademarkNotice().isEmpty())
        text += QStringLiteral("\n** %1").arg(secondTrademarkNotice());
    text += QStringLiteral("</div></font>");
    return text.replace(QLatin1String("\n"), QLatin1String("<br>"));
}

void PLAboutDialog::prepare()
{
    if (m_horizontal || m_vertical)
        return;
    initQuilletResources();
    if (PLVersion::vendorName().contains(PLVersion::partnerName(), Qt::CaseInsensitive)) {
        m_vertical = std::make_unique<Ui::PLUIAboutDialogVertical>();
        m_vertical->setupUi(this);
    } else {
        m_horizontal = std::make_unique<Ui::PLUIAboutDialog>();
        m_horizontal->setupUi(this);
        const QPalette white = whitePalette();
        m_horizontal->frame->setPalette(white);
        m_horizontal->bodyLabel->setPalette(white);
        m_horizontal->footerLabel->setPalette(white);
    }
    imageLabel()->setPixmap(QPixmap(QString::fromLatin1(aboutImage)));
    bodyLabel()->setText(bodyText());
    footerLabel()->setText(footerText());
    setWindowTitle(PLVersion::productName());
    adjustSize();
}

int PLAboutDialog::exec()
{
    prepare();
    return QDialog::exec();
}

QLabel *PLAboutDialog::bodyLabel() const
{
    if (m_vertical)
        return m_vertical->bodyLabel;
    return m_horizontal ? m_horizontal->bodyLabel : nullptr;
}

QLabel *PLAboutDialog::footerLabel() const
{
    if (m_vertical)
        return m_vertical->footerLabel;
    return m_horizontal ? m_horizontal->footerLabel : nullptr;
}

QLabel *PLAboutDialog::imageLabel() const
{
    if (m_vertical)
        return m_vertical->imageLabel;
    return m_horizontal ? m_horizontal->imageLabel : nullptr;
}

#include "view/styles/nimagefont.h"

#include "controller/auiconnection.h"
#include "controller/filetransferrequest.h"
#include "view/core/view.h"

#include <QFileInfo>
#include <QFontDatabase>

NImageFont::NImageFont(View *view, const NodePointer &parent, int id)
    : AuiImageFont(view, parent, id)
{}

NImageFont::~NImageFont()
{
    if (m_fontId >= 0) {
        imageFontTable().remove(m_fontId);
        QFontDatabase::removeApplicationFont(m_fontId);
    }
}

QHash<int, NImageFont::ImageFontInfo> &NImageFont::imageFontTable()
{
    static QHash<int, ImageFontInfo> table;
    return table;
}

QString NImageFont::imageFontLookup(const QString &name, QString &style)
{
    for (const ImageFontInfo &info : std::as_const(imageFontTable())) {
        if (info.name == name) {
            style = info.style;
            return info.family;
        }
    }
    return QStringLiteral("notfound");
}

int NImageFont::connectionNumber() const
{
    const View *v = view();
    return v && v->connection() ? v->connection()->connectionNumber() : 0;
}

void NImageFont::setDefaultAttributes()
{
    AuiImageFont::setDefaultAttributes();
    const View *v = view();
    FileTransferRequest::create(v ? v->connection() : nullptr, this, getHref(), nullptr,
                                QFileInfo());
}

void NImageFont::on_FileReceived(FileTransferRequest *, const QByteArray &buffer)
{
    const QString name = getName();
    if (buffer.isEmpty()) {
        emit lookupHasEnded(connectionNumber(), name, QString(), QString());
        return;
    }
    m_fontId = QFontDatabase::addApplicationFontFromData(buffer);
    const QStringList families =
        m_fontId >= 0 ? QFontDatabase::applicationFontFamilies(m_fontId) : QStringList();
    if (families.isEmpty()) {
        emit lookupHasEnded(connectionNumber(), name, QString(), QString());
        return;
    }
    const QString family = families.first();
    QStringList candidates = QFontDatabase::styles(family);
    QString style;
    bool taken = false;
    for (const ImageFontInfo &info : std::as_const(imageFontTable())) {
        if (info.family != family || info.style.isEmpty())
            continue;
        if (info.name == name) {
            style = info.style;
            taken = true;
            break;
        }
        // A style another font of the family already has is not offered.
        candidates.removeAll(info.style);
    }
    if (!taken && candidates.size() == 1)
        style = candidates.first();
    imageFontTable().insert(m_fontId, {name, family, style});
    emit lookupHasEnded(connectionNumber(), name, family, style);
}

void NImageFont::on_FileError(FileTransferRequest *)
{
    emit lookupHasEnded(connectionNumber(), getName(), QString(), QString());
}

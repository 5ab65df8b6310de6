// View class of the "ImageFont" element: one font file whose glyphs serve
// as images. The file comes from the runtime and is registered with the
// font database; the family and style it gets are announced when done.
#pragma once

#include "view/aui/auiimagefont.h"

#include <QHash>

class FileTransferRequest;

class NImageFont : public AuiImageFont
{
    Q_OBJECT

public:
    struct ImageFontInfo
    {
        QString name;
        QString family;
        QString style;
    };

    NImageFont(View *view, const NodePointer &parent, int id);
    ~NImageFont() override;

    void setDefaultAttributes() override;
    int fontId() const { return m_fontId; }

    // The process-wide table of registered image fonts, by font id.
    static QHash<int, ImageFontInfo> &imageFontTable();
    // The family of the registered image font of that name (and its style),
    // or "notfound".
    static QString imageFontLookup(const QString &name, QString &style);

signals:
    // The lookup of the font file ended: the connection's number, the font's
    // name and the family and style registered from the file (empty when the
    // data gave none).
    void lookupHasEnded(int connection, const QString &name, const QString &family,
                        const QString &style);

public slots:
    void on_FileReceived(FileTransferRequest *transfer, const QByteArray &buffer);
    void on_FileError(FileTransferRequest *transfer);

private:
    int connectionNumber() const;

    int m_fontId = -1;
};

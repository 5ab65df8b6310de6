#include "platform/registrykey.h"

#include "platform/ownerfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

// The key file: one line per value, "sz" or "dword", a space, the name, a
// space and the value's bytes in hexadecimal. Names of registry values hold
// no spaces or line ends here: they are setting names.
namespace {

class FileRegistryKey : public RegistryKey
{
public:
    explicit FileRegistryKey(const QString &file)
        : m_File(file)
    {}

    bool setStringValue(const char *name, const char *bytes, std::size_t size) override
    {
        set(name, StoredRegistryValue::String, QByteArray(bytes, qsizetype(size)));
        return true;
    }

    bool setNumberValue(const char *name, std::uint32_t value) override
    {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((value >> (8 * i)) & 0xff);
        set(name, StoredRegistryValue::Number, bytes);
        return true;
    }

    bool close() override
    {
        QByteArray text;
        for (const StoredRegistryValue &value : std::as_const(m_Values)) {
            text += value.type == StoredRegistryValue::Number ? "dword " : "sz ";
            text += value.name + ' ' + value.bytes.toHex() + '\n';
        }
        // The session can hold a proxy password: nobody else may read it,
        // not even while it is written.
        QSaveFile file(m_File);
        if (!openOwnerOnly(file)) {
            m_Error = file.errorString();
            return false;
        }
        // A full disk keeps the values closed last.
        return commitWhole(file, file.write(text) != text.size(), &m_Error);
    }

    QString errorString() const override { return m_Error; }

private:
    void set(const char *name, StoredRegistryValue::Type type, const QByteArray &bytes)
    {
        for (StoredRegistryValue &value : m_Values) {
            if (value.name == name) {
                value.type = type;
                value.bytes = bytes;
                return;
            }
        }
        m_Values.append({QByteArray(name), type, bytes});
    }

    QString m_File;
    QList<StoredRegistryValue> m_Values;
    QString m_Error;
};

bool makeOwnerFolders(const QString &root, const QStringList &parts)
{
    QString folder = root;
    for (const QString &part : parts) {
        folder += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(folder);
        if (::mkdir(native.constData(), 0700) != 0 && !QFileInfo(folder).isDir())
            return false;
    }
    return QFileInfo(folder).isWritable();
}

} // namespace

QString userRegistryKeyFile(const QString &path)
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return root + QStringLiteral("/registry/") + parts.join(QLatin1Char('/'));
}

RegistryKey *createUserRegistryKey(const QString &path)
{
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Only plain names: a part may not climb out of the registry folder.
    for (const QString &part : std::as_const(parts)) {
        if (part == QLatin1String(".") || part == QLatin1String("..") ||
            part.contains(QLatin1Char('/')))
            return nullptr;
    }
    if (parts.isEmpty())
        return nullptr;
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    parts.removeLast();
    if (!makeOwnerFolders(root, QStringList{QStringLiteral("registry")} + parts))
        return nullptr;
    const QString file = userRegistryKeyFile(path);
    if (QFileInfo(file).isDir())
        return nullptr;
    return new FileRegistryKey(file);
}

bool readUserRegistryKey(const QString &path, QList<StoredRegistryValue> *values)
{
    QFile file(userRegistryKeyFile(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    values->clear();
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 3 || (fields[0] != "sz" && fields[0] != "dword"))
            return false;
        StoredRegistryValue value;
        value.name = fields[1];
        value.type = fields[0] == "sz" ? StoredRegistryValue::String : StoredRegistryValue::Number;
        value.bytes = QByteArray::fromHex(fields[2]);
        if (value.type == StoredRegistryValue::Number && value.bytes.size() != 4)
            return false;
        values->append(value);
    }
    return true;
}

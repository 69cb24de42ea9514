#include "app/files/dropped_files.h"

#include <QByteArray>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace {

QList<QUrl> urls_of(const QMimeData& data)
{
    if (data.hasUrls())
        return data.urls();
    QList<QUrl> urls;
    if (!data.hasText())
        return urls;
    for (const QString& line : data.text().split('\n', Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            urls << QUrl(trimmed);
    }
    return urls;
}

} // namespace

std::vector<std::string> dropped_dxf_files(const QMimeData& data)
{
    std::vector<std::string> files;
    for (const QUrl& url : urls_of(data)) {
        if (!url.isLocalFile())
            return {};
        const QString name = url.toLocalFile();
        if (!name.endsWith(".dxf", Qt::CaseInsensitive))
            return {};
        // The path's bytes from its percent-encoded form: a name that is
        // not valid UTF-8 keeps them there, not in toLocalFile's QString.
        files.push_back(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    return files;
}

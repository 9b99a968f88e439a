#include "ModernCodeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString write(const QString &path, const QString &text)
{
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return u"%1 could not be written: %2"_s.arg(
            QDir::toNativeSeparators(path), file.errorString());
    }
    return QString();
}

} // namespace

QString ModernCodeFiles::scriptPath(const QString &cssPath)
{
    const QFileInfo css(cssPath);
    return css.dir().filePath(css.completeBaseName() + u".js"_s);
}

QString ModernCodeFiles::save(const QString &cssPath, const ModernScrollbarCode::Files &files)
{
    if (files.css.isEmpty())
        return u"There is no modern code for these settings."_s;
    if (!files.script.isEmpty()) {
        const QString error = write(scriptPath(cssPath), files.script);
        if (!error.isEmpty())
            return error;
    }
    return write(cssPath, files.css);
}

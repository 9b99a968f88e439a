// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewFile.h"

#include "LocalFile.h"

#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Folders that belong to the system and its packages, whoever may write them: a program
// installed there leaves no file of its own beside itself.
const QLatin1StringView systemFolders[] = {
    "/usr"_L1,
    "/opt"_L1,
    "/bin"_L1,
    "/sbin"_L1,
    "/lib"_L1,
    "/lib32"_L1,
    "/lib64"_L1,
    "/libx32"_L1,
};

bool isSystemFolder(const QString &canonicalFolder)
{
    for (const QLatin1StringView system : systemFolders) {
        if (canonicalFolder == system
            || (canonicalFolder.startsWith(system) && canonicalFolder.at(system.size()) == u'/'))
            return true;
    }
    return false;
}

} // namespace

PreviewFile::PreviewFile(const QString &programFolder)
{
    if (isOwnFolder(programFolder)) {
        const QDir folder(programFolder);
        auto lock = std::make_unique<QLockFile>(folder.filePath(fileName + ".lock"_L1));
        // Held as long as the designer lives: taken over only from a designer that is gone.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_path = folder.filePath(fileName);
            return;
        }
    }
    m_path = privatePath();
}

PreviewFile::~PreviewFile()
{
    if (!m_private.isEmpty() && isOwn(m_private))
        QFile::remove(m_private);
}

bool PreviewFile::isOwnFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || isSystemFolder(canonical))
        return false;
    const QByteArray name = QFile::encodeName(canonical);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || !S_ISDIR(status.st_mode)
        || status.st_uid != ::geteuid())
        return false;
    return ::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::optional<LocalFile::Identity> PreviewFile::identify(const QString &path)
{
    std::optional<LocalFile::Identity> identity = LocalFile::identify(path);
    if (identity && identity->owner != ::geteuid())
        return std::nullopt;
    return identity;
}

bool PreviewFile::isOwn(const QString &path) const
{
    const auto written = m_written.constFind(path);
    return written != m_written.cend() && identify(path) == *written;
}

QString PreviewFile::privatePath()
{
    if (!m_private.isEmpty())
        return m_private;
    QStringList folders;
    // Without it, Qt would make a runtime folder of its own in the temporary folder.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        folders.append(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
    folders.append(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    folders.append(QDir::tempPath());
    for (const QString &folder : std::as_const(folders)) {
        if (folder.isEmpty() || !QDir().mkpath(folder))
            continue;
        // A new name each time, made by the system together with the file (mode 0600), so
        // that nothing standing there beforehand can be taken for it.
        QTemporaryFile file(QDir(folder).filePath(u"f_temp-XXXXXX.tmp"_s));
        file.setAutoRemove(false);
        if (!file.open())
            continue;
        const std::optional<LocalFile::Identity> identity = identify(file.fileName());
        if (!identity) {
            file.remove();
            continue;
        }
        m_private = file.fileName();
        m_written.insert(m_private, *identity);
        return m_private;
    }
    return QString();
}

bool PreviewFile::writeTo(const QString &path, const QByteArray &bytes)
{
    // Written aside and renamed into place, so the browser never reads half a document and a
    // failed write leaves the last one whole; a link standing at path is replaced, never
    // written through. Not waited on to reach the disk: the file is of no use after the
    // program.
    QString ignored;
    if (path.isEmpty()
        || !LocalFile::replace(path, bytes, ignored, LocalFile::ReplaceOptions::scratchFile()))
        return false;
    const std::optional<LocalFile::Identity> identity = identify(path);
    if (!identity) {
        m_written.remove(path);
        return false;
    }
    m_written.insert(path, *identity);
    return true;
}

QString PreviewFile::write(const QByteArray &bytes)
{
    if (writeTo(m_path, bytes))
        return m_path;
    const QString fallback = privatePath();
    if (fallback != m_path && writeTo(fallback, bytes))
        return fallback;
    return QString();
}

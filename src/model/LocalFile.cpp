// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <system_error>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace LocalFile {

namespace {

// Closes a descriptor on every way out.
class Descriptor
{
    Q_DISABLE_COPY_MOVE(Descriptor)

public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now, where a late write error would show: 0 or an errno value.
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

QString notRegularFile(mode_t mode)
{
    if (S_ISDIR(mode))
        return u"It is a folder, not a file."_s;
    if (S_ISFIFO(mode))
        return u"It is a named pipe (FIFO), not a regular file."_s;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return u"It is a device, not a regular file."_s;
    if (S_ISSOCK(mode))
        return u"It is a socket, not a regular file."_s;
    return u"It is not a regular file."_s;
}

QString tooLarge(qint64 size, qint64 maxSize)
{
    const QLocale locale;
    return u"It is %1 (%2 bytes); files up to %3 can be opened."_s.arg(
        locale.formattedDataSize(size, 1, QLocale::DataSizeIecFormat), locale.toString(size),
        locale.formattedDataSize(maxSize, 0, QLocale::DataSizeIecFormat));
}

// 0 or an errno value.
int writeAll(int fd, QByteArrayView bytes, off_t offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), offset + off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += n;
    }
    return 0;
}

// 0 or an errno value.
int readAll(int fd, QByteArray &bytes, qint64 size)
{
    bytes.resize(size);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n
            = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        done += n;
    }
    bytes.resize(done);
    return 0;
}

// 0 or an errno value.
int sync(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Keeps the old bytes of a file that could not be put back where the author can find them.
QString rescue(const QString &target, QByteArrayView old)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (folder.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(QFileInfo(target).fileName() + u".old"_s);
    QString ignored;
    // A shared folder: whatever already stands at that name is replaced, never written through.
    return replace(path, old, ignored, ReplaceOptions::ownFile()) ? path : QString();
}

// Rewrites a regular file in place; see replace().
bool replaceInPlace(const QString &target, const struct stat &expected, QByteArrayView bytes,
    bool durable, QString &error)
{
    const QByteArray name = QFile::encodeName(target);
    Descriptor fd(::open(name.constData(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        error = systemError(errno);
        return false;
    }
    struct stat status = {};
    if (::fstat(fd.get(), &status) != 0) {
        error = systemError(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode) || status.st_dev != expected.st_dev
        || status.st_ino != expected.st_ino) {
        error = notRegularFile(status.st_mode);
        return false;
    }

    QByteArray old;
    if (const int failure = readAll(fd.get(), old, status.st_size)) {
        error = systemError(failure);
        return false;
    }

    // Claim the room first: a full disk then refuses before a byte has changed. File systems
    // that cannot claim room ahead are written all the same; the old bytes still go back.
    if (bytes.size() > old.size() && ::fallocate(fd.get(), 0, 0, off_t(bytes.size())) != 0) {
        const int failure = errno;
        if (failure != EOPNOTSUPP && failure != ENOSYS) {
            // Drops what the failed claim may have added at the end; the bytes are untouched.
            if (::ftruncate(fd.get(), off_t(old.size())) != 0) { }
            error = systemError(failure);
            return false;
        }
    }

    int failure = writeAll(fd.get(), bytes, 0);
    if (!failure && ::ftruncate(fd.get(), off_t(bytes.size())) != 0)
        failure = errno;
    if (!failure && durable)
        failure = sync(fd.get());
    if (!failure)
        failure = fd.close();
    if (!failure)
        return true;

    error = systemError(failure);
    if (fd.get() >= 0 && writeAll(fd.get(), old, 0) == 0
        && ::ftruncate(fd.get(), off_t(old.size())) == 0 && sync(fd.get()) == 0 && fd.close() == 0)
        return false;
    const QString kept = rescue(target, old);
    error += kept.isEmpty()
        ? u" The file could not be put back as it was."_s
        : u" The file could not be put back as it was; its old content is in %1."_s.arg(
            QDir::toNativeSeparators(kept));
    return false;
}

} // namespace

QString systemError(int errorNumber)
{
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

bool read(const QString &path, qint64 maxSize, QByteArray &bytes, QString &error)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        error = systemError(ENOENT);
        return false;
    }
    // Look before opening: opening a named pipe waits for a writer, and a device may act.
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0) {
        error = systemError(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFile(status.st_mode);
        return false;
    }
    // Whatever stands there by the time it is opened must not block the open either.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        error = systemError(errno);
        return false;
    }
    if (::fstat(fd.get(), &status) != 0) {
        error = systemError(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = notRegularFile(status.st_mode);
        return false;
    }
    if (status.st_size > maxSize) {
        error = tooLarge(status.st_size, maxSize);
        return false;
    }

    // One byte more than allowed tells a file that grew past the limit while it was read.
    QByteArray data;
    data.resize(qMin(qint64(status.st_size) + 1, maxSize + 1));
    qsizetype done = 0;
    for (;;) {
        if (done == data.size()) {
            if (done > maxSize) {
                error = tooLarge(done, maxSize);
                return false;
            }
            data.resize(qMin(data.size() * 2 + 4096, maxSize + 1));
        }
        const ssize_t n = ::read(fd.get(), data.data() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = systemError(errno);
            return false;
        }
        if (n == 0)
            break;
        done += n;
    }
    data.resize(done);
    bytes = std::move(data);
    error.clear();
    return true;
}

QString resolve(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // A link whose file is gone leads nowhere; any other missing name is a new file.
    return info.isSymLink() ? QString() : info.absoluteFilePath();
}

std::optional<Identity> identify(const QString &path)
{
    struct stat status = {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0
        || !S_ISREG(status.st_mode))
        return std::nullopt;
    return Identity { quint64(status.st_dev), quint64(status.st_ino), uint(status.st_uid),
        qint64(status.st_ctim.tv_sec), qint64(status.st_ctim.tv_nsec) };
}

bool isMarked(const QString &path, const QByteArray &name)
{
    const QByteArray file = QFile::encodeName(path);
    struct stat status = {};
    if (name.isEmpty() || ::lstat(file.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return ::lgetxattr(file.constData(), name.constData(), nullptr, 0) >= 0;
}

bool replace(
    const QString &path, QByteArrayView bytes, QString &error, const ReplaceOptions &options)
{
    if (path.isEmpty()) {
        error = systemError(ENOENT);
        return false;
    }
    const QByteArray pathName = QFile::encodeName(path);
    struct stat status = {};
    bool exists = ::lstat(pathName.constData(), &status) == 0;
    if (!exists && errno != ENOENT) {
        error = systemError(errno);
        return false;
    }

    // Where the bytes go: the name itself, or the file a link at it names.
    QString target = QFileInfo(path).absoluteFilePath();
    if (exists && S_ISLNK(status.st_mode)) {
        if (!options.followLinks) {
            // The link itself is replaced by a new file; nothing of it is kept.
            exists = false;
        } else {
            if (::stat(pathName.constData(), &status) != 0) {
                const int failure = errno;
                error = failure == ENOENT ? u"It is a link to %1, which does not exist."_s.arg(
                            QDir::toNativeSeparators(QFileInfo(path).symLinkTarget()))
                                          : systemError(failure);
                return false;
            }
            if (const QString canonical = QFileInfo(path).canonicalFilePath(); !canonical.isEmpty())
                target = canonical;
        }
    }
    if (exists && !S_ISREG(status.st_mode)) {
        error = notRegularFile(status.st_mode);
        return false;
    }
    if (!options.expectedTarget.isEmpty() && options.followLinks
        && resolve(path) != options.expectedTarget) {
        error = u"It now leads to %1, not to %2 as when it was chosen."_s.arg(
            QDir::toNativeSeparators(resolve(path)),
            QDir::toNativeSeparators(options.expectedTarget));
        return false;
    }
    const QFileInfo targetInfo(target);
    const QByteArray targetName = QFile::encodeName(target);

    // A file the saver may not write is not replaced behind its back, even where the folder
    // would let a new file take its name.
    if (exists && ::faccessat(AT_FDCWD, targetName.constData(), W_OK, AT_EACCESS) != 0) {
        const int failure = errno;
        error = systemError(failure);
        if (failure == EACCES && (status.st_mode & 0222) == 0)
            error += u" (the file is read-only)"_s;
        return false;
    }
    // A new file would be a new name's file only, and the saver's: rewrite the one that is.
    if (exists && (status.st_nlink > 1 || status.st_uid != ::geteuid()))
        return replaceInPlace(target, status, bytes, options.durable, error);

    QByteArray tempName;
    int createFailure = 0;
    int tempFd = -1;
    for (int attempt = 0; attempt < 100 && tempFd < 0; ++attempt) {
        tempName = QFile::encodeName(targetInfo.absolutePath() + u"/."_s + targetInfo.fileName()
            + u'.' + QString::number(QRandomGenerator::global()->generate(), 36) + u".new"_s);
        tempFd = ::open(
            tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        createFailure = tempFd < 0 ? errno : 0;
        if (createFailure != EEXIST)
            break;
    }
    if (tempFd < 0) {
        if (exists
            && (createFailure == EACCES || createFailure == EPERM || createFailure == ENOSPC
                || createFailure == EDQUOT))
            return replaceInPlace(target, status, bytes, options.durable, error);
        error = systemError(createFailure);
        return false;
    }

    Descriptor fd(tempFd);
    if (exists) {
        // The new file takes the old one's group; where it may not (a group the saver is not
        // in), the old file is rewritten instead.
        struct stat created = {};
        if (::fstat(fd.get(), &created) != 0
            || (created.st_gid != status.st_gid
                && ::fchown(fd.get(), uid_t(-1), status.st_gid) != 0)) {
            fd.close();
            ::unlink(tempName.constData());
            return replaceInPlace(target, status, bytes, options.durable, error);
        }
    }
    int failure = 0;
    // The new file takes the old one's permissions.
    if (exists && ::fchmod(fd.get(), status.st_mode & 07777) != 0)
        failure = errno;
    if (!failure && !options.mark.isEmpty()) {
        // A file system without extended attributes only loses the mark.
        if (::fsetxattr(fd.get(), options.mark.constData(), "1", 1, 0) != 0) { }
    }
    if (!failure)
        failure = writeAll(fd.get(), bytes, 0);
    if (!failure && options.durable)
        failure = sync(fd.get());
    if (!failure)
        failure = fd.close();
    if (!failure && ::rename(tempName.constData(), targetName.constData()) != 0)
        failure = errno;
    if (failure) {
        fd.close();
        ::unlink(tempName.constData());
        error = systemError(failure);
        return false;
    }
    error.clear();
    return true;
}

} // namespace LocalFile

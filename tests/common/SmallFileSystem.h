// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// A small file system of its own for a test that needs a full disk or a folder the test may not
// add files to, whoever runs it. The test body runs in a child process with a mount namespace
// of its own (a user namespace too where the caller is no administrator), in which a tmpfs is
// mounted over a folder; it goes away with the child. The body returns an empty text when all
// held, else what failed.
namespace SmallFileSystem {

enum class Outcome { Passed, Failed, Unavailable };

struct Result
{
    Outcome outcome = Outcome::Unavailable;
    QByteArray message;
};

namespace detail {

inline bool writeProcFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

inline bool enterOwnMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const QByteArray uid = QByteArray::number(uint(::getuid()));
    const QByteArray gid = QByteArray::number(uint(::getgid()));
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    writeProcFile("/proc/self/setgroups", "deny");
    return writeProcFile("/proc/self/uid_map", "0 " + uid + " 1")
        && writeProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

} // namespace detail

// Runs body with a tmpfs mounted at folder with the given mount options (such as
// "size=1m,nr_inodes=64").
inline Result run(
    const QString &folder, const QByteArray &options, const std::function<QByteArray()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return { Outcome::Unavailable, "no pipe" };
    const pid_t child = ::fork();
    if (child < 0)
        return { Outcome::Unavailable, "no child process" };
    if (child == 0) {
        ::close(channel[0]);
        const auto finish = [&](int code, const QByteArray &message) {
            if (::write(channel[1], message.constData(), size_t(message.size())) < 0) { }
            ::_exit(code);
        };
        const QByteArray mountPoint = QFile::encodeName(folder);
        if (!detail::enterOwnMountNamespace())
            finish(77, "no mount namespace: " + QByteArray(::strerror(errno)));
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, options.constData()) != 0)
            finish(77, "no tmpfs: " + QByteArray(::strerror(errno)));
        const QByteArray failure = body();
        finish(failure.isEmpty() ? 0 : 1, failure);
    }
    ::close(channel[1]);
    QByteArray message;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        message.append(buffer, n);
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status))
        return { Outcome::Failed, "the child process died: " + message };
    switch (WEXITSTATUS(status)) {
    case 0:
        return { Outcome::Passed, message };
    case 77:
        return { Outcome::Unavailable, message };
    default:
        return { Outcome::Failed, message };
    }
}

// Takes every free block of the file system that holds folder. True when it is full.
inline bool fillBlocks(const QString &folder)
{
    const QByteArray filler = QFile::encodeName(QDir(folder).filePath(QStringLiteral("filler")));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    ssize_t n = 0;
    while ((n = ::write(fd, block.constData(), size_t(block.size()))) > 0) { }
    const int failure = errno;
    ::close(fd);
    return n < 0 && failure == ENOSPC;
}

// Takes every free inode with empty files, so that no further file can be made.
inline bool fillInodes(const QString &folder)
{
    for (int i = 0; i < 100000; ++i) {
        const QByteArray name
            = QFile::encodeName(QDir(folder).filePath(QStringLiteral("inode%1").arg(i)));
        const int empty = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (empty < 0)
            return errno == ENOSPC;
        ::close(empty);
    }
    return false;
}

// Makes the permission bits of files count for this process even where it is the file
// system's administrator, as they count for an author: drops the capabilities that pass over
// them.
inline bool dropPermissionOverride()
{
    __user_cap_header_struct header = { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const quint32 dropped
        = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    data[0].effective &= ~dropped;
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace SmallFileSystem

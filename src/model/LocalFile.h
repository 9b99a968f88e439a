// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Whole-file reads and writes of local files, for the pages the editor opens and saves and for
// the preview files. Neither blocks on something that is not a regular file (a named pipe, a
// device), and a failed write leaves the file it was to replace as it was. Errors are the
// system's own words, such as "No space left on device".
namespace LocalFile {

// Reads a regular file whole. Anything else is refused without being read, and so is a file
// larger than maxSize; error then says why.
bool read(const QString &path, qint64 maxSize, QByteArray &bytes, QString &error);

struct ReplaceOptions
{
    // Follow a symbolic link at path and replace the file it names (a link that names nothing
    // is an error). Off: the name itself is replaced, a link there included; nothing is ever
    // written through a link.
    bool followLinks = true;
    // Where the caller expects path to lead (see resolve()); when it leads elsewhere by now,
    // nothing is written. Empty: no expectation.
    QString expectedTarget;
    // An extended attribute (such as "user.example") set on the new file, so that a later
    // look at it (isMarked()) tells it was written here. Not set where the file system has none.
    QByteArray mark;
    // The new bytes are on the disk itself (fdatasync) before the file takes its place, so that
    // a crash of the system leaves the old file or the new one. Off for a file that need not
    // outlive the program (a preview): it still takes its place whole, but may be lost or
    // empty after a crash of the system, and the write does not wait for the disk.
    bool durable = true;

    // A file of the caller's own: the name itself, marked.
    static ReplaceOptions ownFile(const QByteArray &mark = QByteArray())
    {
        ReplaceOptions options;
        options.followLinks = false;
        options.mark = mark;
        return options;
    }
    // A file of the caller's own that lives only as long as the program: the name itself,
    // not waited on to reach the disk.
    static ReplaceOptions scratchFile()
    {
        ReplaceOptions options = ownFile();
        options.durable = false;
        return options;
    }
    static ReplaceOptions expecting(const QString &target)
    {
        ReplaceOptions options;
        options.expectedTarget = target;
        return options;
    }
};

// Replaces the file at path with bytes, or creates it; on failure the file is as it was and
// error says why. A file the saver may not write (read-only) is refused. The bytes are written
// to a new file beside it that takes its place once all of them are on disk, with the old
// file's permissions, owner and group. Where that cannot keep what the file is (it has more
// than one name, another owner, or a group the new file cannot take), or where no file can be
// made beside it (a writable page in a folder the author cannot add files to, or a file system
// out of inodes), the file is rewritten in place: the room for the new bytes is claimed first,
// and the old bytes are put back if the writing fails all the same. Anything at path that is
// not a regular file (or a link to one, where links are followed) is left alone.
bool replace(const QString &path, QByteArrayView bytes, QString &error,
    const ReplaceOptions &options = ReplaceOptions());

// The file replace() would write for path, following links: the canonical path of an existing
// file, the absolute path of a new one, or empty for a link that names nothing.
QString resolve(const QString &path);

// True when the regular file at path (not followed if a link) carries the extended attribute
// name, as replace() sets it with ReplaceOptions::mark.
bool isMarked(const QString &path, const QByteArray &name);

// A regular file as the file system knows it, and when it last changed: a file put in another's
// place may get the same inode number, but not the same change time.
struct Identity
{
    quint64 device = 0;
    quint64 inode = 0;
    uint owner = 0;
    qint64 changed = 0; // seconds
    qint64 changedNanoseconds = 0;
    friend bool operator==(const Identity &, const Identity &) = default;
};

// The identity of the regular file at path (a link is not followed, and is no regular file).
std::optional<Identity> identify(const QString &path);

// The system's words for an errno value.
QString systemError(int errorNumber);

} // namespace LocalFile

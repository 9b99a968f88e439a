#pragma once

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

// Replaces the file at path with bytes, or creates it; on failure the file is as it was and
// error says why. The bytes are written to a new file beside it that takes its place once all
// of them are on disk. Where no file can be made beside it (a writable page in a folder the
// author cannot add files to, or a file system out of inodes) the file is rewritten in place:
// the room for the new bytes is claimed first, and the old bytes are put back if the writing
// fails all the same. Anything at path that is not a regular file is left alone.
bool replace(const QString &path, QByteArrayView bytes, QString &error);

// The system's words for an errno value.
QString systemError(int errorNumber);

} // namespace LocalFile

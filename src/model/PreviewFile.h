// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalFile.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QString>

class QLockFile;

// The file one designer writes its preview document to, for the browser to show.
//
// It is "f_temp.tmp" beside the program where the program's folder is the user's own: owned by
// the user running it, writable, and outside the system's folders (/usr, /opt and the like),
// whoever runs it, root included. One running designer holds that file at a time; the others,
// and every designer of a program installed elsewhere, write a private file of their own
// instead ("f_temp-XXXXXX.tmp", readable by the user alone, made new for each designer): in the
// user's runtime folder ($XDG_RUNTIME_DIR) when there is one, else in the user's cache folder,
// else in the temporary folder. The private file is removed when the designer goes.
//
// Nothing found at those places is written through or shown: a link there is replaced, not
// followed, and the browser is shown only a file that is still the one written here.
//
// Not shared between threads: one thread at a time writes and asks (StyleDocument writes on a
// thread of its own and asks only while no write is under way).
class PreviewFile
{
    Q_DISABLE_COPY_MOVE(PreviewFile)

public:
    static constexpr QLatin1StringView fileName { "f_temp.tmp" };

    explicit PreviewFile(const QString &programFolder);
    ~PreviewFile();

    // Where the preview goes: beside the program, or the private file.
    QString path() const { return m_path; }

    // Writes bytes to path(), or, where that fails (a full disk, something in the way), to the
    // private file. The path written, or empty when nothing could be written.
    QString write(const QByteArray &bytes);

    // True when the regular file at path is the one write() last wrote there (or made there,
    // for the private file), of the user running the program: nobody replaced it since.
    bool isOwn(const QString &path) const;

    // True where the preview may go beside the program: a folder owned by the user running
    // the program and writable, outside the system's folders.
    static bool isOwnFolder(const QString &folder);

private:
    // A regular file of the user running the program.
    static std::optional<LocalFile::Identity> identify(const QString &path);

    // The private file, made on first need; empty when no folder takes it.
    QString privatePath();
    bool writeTo(const QString &path, const QByteArray &bytes);

    QString m_path;
    // Held while the preview goes beside the program.
    std::unique_ptr<QLockFile> m_lock;
    QString m_private;
    // The files written, as the file system identifies them, by path.
    QHash<QString, LocalFile::Identity> m_written;
};

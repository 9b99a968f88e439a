// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

struct PreviewUpdate;

// The browser that shows the preview document: it is told where the file is, and, where it can,
// which pieces of the document it shows changed.
class PreviewBrowser
{
public:
    virtual ~PreviewBrowser() = default;
    virtual void navigate(const QString &filePath) = 0;

    // The bytes of the document filePath is to hold, given before each navigation to it and
    // each update in place: a load of filePath from now on shows them rather than what the
    // file holds, which may still be being written.
    virtual void provide(const QString &filePath, const QByteArray &bytes)
    {
        Q_UNUSED(filePath);
        Q_UNUSED(bytes);
    }

    // Turns the document shown, last loaded from filePath and updated since only through this
    // call, into the one the update describes, without a reload. False when it cannot now (no
    // document of that file shown, a load under way); the caller then navigates.
    virtual bool updateInPlace(const QString &filePath, const PreviewUpdate &update)
    {
        Q_UNUSED(filePath);
        Q_UNUSED(update);
        return false;
    }
};

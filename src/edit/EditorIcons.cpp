// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorIcons.h"

#include <QHash>
#include <QImageReader>
#include <QString>

using namespace Qt::StringLiterals;

QIcon EditorIcons::icon(const QString &name)
{
    static const bool scalable = QImageReader::supportedImageFormats().contains("svg");
    const QIcon own(u":/edit/"_s + name + (scalable ? u".svg"_s : u".xpm"_s));
    static const QHash<QString, QString> themeNames {
        { u"new"_s, u"document-new"_s },
        { u"open"_s, u"document-open"_s },
        { u"save"_s, u"document-save-as"_s },
        { u"cut"_s, u"edit-cut"_s },
        { u"copy"_s, u"edit-copy"_s },
        { u"paste"_s, u"edit-paste"_s },
    };
    const QString themeName = themeNames.value(name);
    return themeName.isEmpty() ? own : QIcon::fromTheme(themeName, own);
}

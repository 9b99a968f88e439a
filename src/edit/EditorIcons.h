// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

class QString;

namespace EditorIcons {

// The editor's icon of that name ("new", "open", "save", "cut", "copy", "paste", "codeview",
// "preview", ...): the desktop theme's where it has one; else our own, scalable when the SVG
// icon engine is installed so that it stays sharp at any scale, or the 16-pixel picture.
QIcon icon(const QString &name);

} // namespace EditorIcons
